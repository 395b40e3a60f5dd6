#pragma once

#include "editor/panels/kit/BoundControl.h"

#include <QPointer>
#include <expected>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace glimplet {

class BackdropSources;
class EditorDocument;
class WallpaperThumbnail;

// The rows of the image backdrop: the current picture with its name and a remove button, or else the last
// picture chosen (while the file is still there) as a "Recent" button; then "Choose Image…" and, while
// there is a picture, "Create gradient from image".
class BackgroundImageControls final : public BoundControl {
    Q_OBJECT
public:
    using Report = std::function<void(const std::expected<void, QString>&)>;

    BackgroundImageControls(
        EditorDocument& document, const BackdropSources& sources, Report report, QWidget* parent = nullptr);

    void refresh() override;

    QWidget* currentRow() const { return m_current; }
    QPushButton* recentButton() const { return m_recent; }
    QString recentPath() const { return m_recentPath; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* gradientButton() const { return m_gradient; }
    QToolButton* removeButton() const { return m_remove; }

private:
    EditorDocument& m_document;
    const BackdropSources& m_sources;
    QWidget* m_current = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_remove = nullptr;
    QPushButton* m_recent = nullptr;
    QPointer<WallpaperThumbnail> m_recentThumbnail;
    QLabel* m_recentName = nullptr;
    QString m_recentPath;
    QPushButton* m_choose = nullptr;
    QPushButton* m_gradient = nullptr;
    qint64 m_previewKey = 0;
};

} // namespace glimplet
