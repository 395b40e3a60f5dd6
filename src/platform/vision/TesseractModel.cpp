#include "platform/vision/TesseractModel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace glimplet {

namespace {

// Where distributions put the models when $TESSDATA_PREFIX is unset: Debian's and Ubuntu's versioned
// folder first, then the folder of an upstream build. The share folder comes from the library's
// pkg-config file at build time.
QStringList distributionDataDirectories()
{
#ifdef GLIMPLET_TESSERACT_DATADIR
    const QString share = QStringLiteral(GLIMPLET_TESSERACT_DATADIR);
#else
    const QString share = QStringLiteral("/usr/share");
#endif
    return { share + QStringLiteral("/tesseract-ocr/5/tessdata"),
        share + QStringLiteral("/tesseract-ocr/4.00/tessdata"), share + QStringLiteral("/tessdata") };
}

} // namespace

QString TesseractModel::defaultDataDirectory()
{
    // Tesseract reads $TESSDATA_PREFIX as the models' folder itself.
    const QString fromEnvironment = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    for (const QString& directory : distributionDataDirectories()) {
        if (QFileInfo(directory).isDir())
            return directory;
    }
    return {};
}

QStringList TesseractModel::installedLanguages(const QString& directory)
{
    if (directory.isEmpty())
        return {};
    QStringList languages;
    const QStringList files = QDir(directory).entryList(
        { QStringLiteral("*.traineddata") }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        const QString language = file.chopped(int(qstrlen(".traineddata")));
        if (!language.isEmpty() && language != QLatin1String("osd") && language != QLatin1String("equ"))
            languages.append(language);
    }
    return languages;
}

QString TesseractModel::languageCode(const QString& localeName)
{
    const QLocale locale(localeName);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    // Chinese comes as two models, one per script; the locale's script, or its territory's usual one.
    if (locale.language() == QLocale::Chinese)
        return locale.script() == QLocale::TraditionalHanScript ? QStringLiteral("chi_tra")
                                                                : QStringLiteral("chi_sim");
    // Tesseract names its models by the ISO 639-2 terminology codes ("deu", "fra", "nld").
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
}

QStringList TesseractModel::chooseLanguages(const QStringList& preferredLocales, const QStringList& installed)
{
    QStringList chosen;
    for (const QString& locale : preferredLocales) {
        const QString code = languageCode(locale);
        if (!code.isEmpty() && installed.contains(code) && !chosen.contains(code))
            chosen.append(code);
    }
    if (chosen.isEmpty() && installed.contains(QStringLiteral("eng")))
        chosen.append(QStringLiteral("eng"));
    return chosen;
}

TesseractModel TesseractModel::forLanguages(const QStringList& preferredLocales, const QString& dataDirectory)
{
    return { dataDirectory, chooseLanguages(preferredLocales, installedLanguages(dataDirectory)) };
}

TesseractModel TesseractModel::forUser()
{
    return forLanguages(QLocale::system().uiLanguages(), defaultDataDirectory());
}

} // namespace glimplet
