#pragma once

#include "characters/camera/CharacterCaptureStep.h"

#include <QHash>
#include <QImage>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

namespace glimplet {

class GuidedCharacterCamera;

// The visible half of the guided camera: the live image in a 300 × 280 frame with a waist guide, the
// status pill and the 3-2-1 countdown, one capture button whose meaning follows the run, a link to upload
// an image instead, eight step tiles and a progress bar. Everything shown is a function of the model's
// state; the panel decides nothing about framing or timing. It starts its model when shown and stops it
// for good when hidden.
class EmbeddedCharacterCapturePanel final : public QWidget {
    Q_OBJECT
public:
    // `fixtureSnapshots` stand in for steps without a live snapshot yet.
    explicit EmbeddedCharacterCapturePanel(std::unique_ptr<GuidedCharacterCamera> camera,
        QHash<CharacterCaptureStep, QImage> fixtureSnapshots = {}, QWidget* parent = nullptr);
    ~EmbeddedCharacterCapturePanel() override;

    GuidedCharacterCamera& camera() const { return *m_camera; }
    bool capturePulse() const { return m_capturePulse; }

    // What the capture button shows and whether it can be pressed, from the model's state.
    QString captureButtonTitle() const;
    QString captureButtonSymbol() const;
    bool captureButtonEnabled() const;
    // The text of the status pill; empty once the run is finished (no overlay then).
    QString statusCue() const;
    // "3/8".
    QString capturesCount() const;
    // The picture a step tile shows: the live snapshot, else the fixture, else none (the guide portrait).
    std::optional<QImage> tileImage(CharacterCaptureStep step) const;

    // The capture button's action.
    void activateCaptureButton();

Q_SIGNALS:
    // The finished reference photo, each time a run finishes.
    void photoTaken(const QImage& photo);
    void uploadRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    std::unique_ptr<GuidedCharacterCamera> m_camera;
    QHash<CharacterCaptureStep, QImage> m_fixtures;
    bool m_capturePulse = false;
    bool m_started = false;
    QImage m_preview;
    QWidget* m_frame = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_button = nullptr;
    QLabel* m_count = nullptr;
    QList<QWidget*> m_tiles;
    QProgressBar* m_progress = nullptr;
};

} // namespace glimplet
