#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>

class QWidget;

namespace glimplet {

class CharacterPackModel;
class FilePanels;

// Stages the reference photo of a new character in the model (from the guided camera or an image file) and
// pre-fills the look options from it through the model's appearance analyzer. Main thread only.
class CharacterPhotoIntake final : public QObject {
    Q_OBJECT
public:
    static inline const QString kUnreadablePhoto = QStringLiteral("This photo could not be read.");
    static inline const QString kSuggested
        = QStringLiteral("Suggested from your photo \u2014 adjust anything before generating.");
    static inline const QString kSuggestionsUnavailable
        = QStringLiteral("Appearance suggestions are unavailable. You can choose everything yourself.");

    // Both must outlive the intake.
    CharacterPhotoIntake(CharacterPackModel& model, FilePanels& panels, QObject* parent = nullptr);

    // Lets the user pick one image file and stages it. A file that does not decode as an image is refused
    // with the unreadable-photo error; the staged photo stays as it was.
    void importPhoto(QWidget* parent = nullptr);
    // Stores the photo as compact JPEG bytes in the model, or sets the unreadable-photo error when it
    // cannot be; a staged photo then starts the suggestions without waiting for them.
    void setPhoto(const QImage& image);
    // Asks the analyzer about the photo and fills the options, unless the user already chose some.
    QCoro::Task<> suggestChanges(QImage image);

    // The file panels the intake asks; the window picks its demo screenshot with them too.
    FilePanels& panels() const { return m_panels; }

private:
    CharacterPackModel& m_model;
    FilePanels& m_panels;
};

} // namespace glimplet
