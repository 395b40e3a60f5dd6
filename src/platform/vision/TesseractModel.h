#pragma once

#include <QString>
#include <QStringList>

namespace glimplet {

// The Tesseract models an engine loads: the folder of `*.traineddata` files and the languages to read, the
// user's first. Without a language there is nothing to load, and recognition is unavailable.
struct TesseractModel {
    QString dataDirectory;
    QStringList languages; // Tesseract's codes, such as "eng", "deu", "chi_sim"

    bool isAvailable() const { return !dataDirectory.isEmpty() && !languages.isEmpty(); }
    // "deu+eng": the form the engine takes its languages in.
    QString languageString() const { return languages.join(QLatin1Char('+')); }

    // The folder Tesseract itself reads: $TESSDATA_PREFIX when set, else the first of the distribution's
    // folders that exists; empty when there is none.
    static QString defaultDataDirectory();
    // The languages with a model in `directory`, sorted; the script and equation detectors are not
    // languages and are left out.
    static QStringList installedLanguages(const QString& directory);
    // Tesseract's code for a locale name such as "de-DE", "pt_BR" or "zh-Hant-TW"; empty for none.
    static QString languageCode(const QString& localeName);
    // The preferred languages (locale names, best first) that have a model, in the user's order and once
    // each. When none has one, English if installed, since most interface text is English; else none.
    static QStringList chooseLanguages(const QStringList& preferredLocales, const QStringList& installed);

    // The model for these preferred languages from the models in `dataDirectory`.
    static TesseractModel forLanguages(const QStringList& preferredLocales, const QString& dataDirectory);
    // The model for this user: the desktop's language list and Tesseract's own folder.
    static TesseractModel forUser();

    friend bool operator==(const TesseractModel&, const TesseractModel&) = default;
};

} // namespace glimplet
