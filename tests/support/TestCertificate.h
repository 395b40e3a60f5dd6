#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <optional>

namespace glimplet::test {

// A self-signed certificate for 127.0.0.1 made at test time with the openssl tool, so that https clients
// can be tried against a local server with verification left on.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    // "cert.pem" and "key.pem" in the folder given to make(); a child process can load() them.
    QString folder;

    // Nothing when the openssl tool is missing or fails.
    static std::optional<TestCertificate> make(const QString& folder);
    static std::optional<TestCertificate> load(const QString& folder);

    // What a LocalHttpServer serves https with.
    QSslConfiguration serverConfiguration() const;
    // Adds the certificate to the authorities this process's TLS clients trust by default. Requests made
    // afterwards verify the local server like any other.
    void trustInThisProcess() const;
};

} // namespace glimplet::test
