#pragma once

#include "stickers/packs/StickerPackStudioModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace glimplet {

class StickerArtworkView;

// The "Make a sticker pack" sheet, 790 points wide: a header with the pack's name and count and "Close";
// below it the thumbnails of the draft's stickers, the selected sticker's artwork pane and the side panel
// with the pack's decorations, the shirt-area controls, the destination and the copy, share, save and
// Telegram buttons, and the status line. Its state is its model's.
class StickerPackStudio final : public QDialog {
    Q_OBJECT
public:
    StickerPackStudio(
        StickerPackDraft draft, const StickerPackStudioServices& services, QWidget* parent = nullptr);

    StickerPackStudioModel& model() { return m_model; }
    // Shows the model's state in every control.
    void refresh();

    QListWidget& thumbnails() const { return *m_thumbnails; }
    StickerArtworkView& artworkPane() const { return *m_artwork; }

private:
    QWidget* makeHeader();
    QWidget* makeSidePanel();
    void fillThumbnails();
    // Runs a change of the model, then shows the result.
    template <typename Change> void change(Change&& change)
    {
        change();
        refresh();
    }

    StickerPackStudioModel m_model;
    QLabel* m_subtitle = nullptr;
    QListWidget* m_thumbnails = nullptr;
    StickerArtworkView* m_artwork = nullptr;
    QComboBox* m_accent = nullptr;
    QLineEdit* m_badge = nullptr;
    QLineEdit* m_shirt = nullptr;
    QPushButton* m_shirtAreaMode = nullptr;
    QPushButton* m_removeShirtArea = nullptr;
    QLabel* m_shirtAreaHint = nullptr;
    QComboBox* m_destination = nullptr;
    QLabel* m_destinationHelp = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_telegram = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace glimplet
