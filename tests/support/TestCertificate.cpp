/*
 * Makes and loads a self-signed elliptic-curve certificate for local TLS tests. make() runs the
 * openssl command-line tool to write cert.pem and key.pem into the folder, then reuses load().
 * load() reads both files back and rejects the pair if either does not parse. The loaded pair is
 * then served through serverConfiguration() or added to this process's default trusted authorities
 * by trustInThisProcess().
 */
#include "support/TestCertificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace glimplet::test {

std::optional<TestCertificate> TestCertificate::make(const QString& folder)
{
    // openssl writes into the folder but does not create it, so it is made first.
    QDir().mkpath(folder);
    const QDir dir(folder);
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
            dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
            dir.filePath(QStringLiteral("cert.pem")) });
    // A tool that is not installed never starts, so waitForFinished returns false and the result
    // is nothing; a run longer than 30 seconds fails the same way.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0)
        return std::nullopt;
    return load(folder);
}

std::optional<TestCertificate> TestCertificate::load(const QString& folder)
{
    const QDir dir(folder);
    QFile certificateFile(dir.filePath(QStringLiteral("cert.pem")));
    QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    TestCertificate made;
    made.certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
    // The key is parsed as an elliptic-curve key, matching the -newkey ec request in make().
    made.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    made.folder = folder;
    if (made.certificate.isNull() || made.key.isNull())
        return std::nullopt;
    return made;
}

QSslConfiguration TestCertificate::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    return configuration;
}

void TestCertificate::trustInThisProcess() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    // This replaces the process-wide default, so only configurations taken from the default
    // afterwards include the certificate.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace glimplet::test
