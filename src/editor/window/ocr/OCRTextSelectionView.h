#pragma once

#include "editor/window/ocr/TextRecognitionService.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace glimplet {

class LiveTextImageView;
class Pasteboard;

// The sheet that lets the user select the recognised text of a screenshot and copy it. It reads the text
// as soon as it is first shown: "Finding text…" until then, the screenshot with its selectable words once
// text was found, or "Text unavailable" with the reason. Copies go to the pasteboard as one plain string.
// Closing it drops everything, a recognition still running included.
class OCRTextSelectionView final : public QDialog {
    Q_OBJECT
public:
    OCRTextSelectionView(QImage image, TextRecognizer& recognizer, Pasteboard& pasteboard, QWidget* parent);

    // The number of runs of non-whitespace characters; line breaks count as whitespace.
    static qsizetype wordCount(const QString& text);
    // "3 words selected", "1 word selected", or the hint when nothing is selected.
    static QString statusLine(const QString& selectedText);

    const TextRecognitionService::Analysis& analysis() const { return m_analysis; }
    const QString& selectedText() const { return m_selectedText; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool copiedAll() const { return m_copiedAll; }
    bool copiedSelection() const { return m_copiedSelection; }
    LiveTextImageView& imageView() const { return *m_imageView; }

    void copyAllText();
    void copySelection();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> loadAnalysis(
        QPointer<OCRTextSelectionView> self, TextRecognitionService service, QImage image);
    QWidget* makeHeader();
    QWidget* makeContent();
    QWidget* makeFooter();
    void refresh();

    const QImage m_image;
    TextRecognitionService m_service;
    Pasteboard& m_pasteboard;
    bool m_started = false;

    TextRecognitionService::Analysis m_analysis;
    QString m_selectedText;
    std::optional<QString> m_errorMessage;
    bool m_copiedAll = false;
    bool m_copiedSelection = false;

    QStackedWidget* m_content = nullptr;
    LiveTextImageView* m_imageView = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_copyAll = nullptr;
    QPushButton* m_copySelection = nullptr;
};

} // namespace glimplet
