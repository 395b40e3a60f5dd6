#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace glimplet {

// A modal question or notice: a bold message, an explanation under it, and buttons.
struct Alert {
    enum class Style { Warning, Informational, Critical };

    // A text field under the explanation (a label before it, or a placeholder inside it).
    struct Field {
        QString label {};
        QString text {};
        QString placeholder {};
        friend bool operator==(const Field&, const Field&) = default;
    };

    QString messageText {};
    QString informativeText {};
    // In the order given; the first is the default button. Empty means one "OK" button. A button titled
    // "Cancel" is also chosen by Escape.
    QStringList buttons {};
    Style style = Style::Warning;
    QList<Field> fields {};

    // The alert that reports an error: its message in bold, an optional detail under it, one "OK" button.
    static Alert fromError(const QString& message, const QString& detail = {})
    {
        return Alert { message, detail, {}, Style::Warning, {} };
    }

    friend bool operator==(const Alert&, const Alert&) = default;
};

struct AlertResponse {
    // The chosen button's position in Alert::buttons (0 for the first), or -1 when the alert was closed
    // without a button.
    int button = -1;
    // The fields' texts as the user left them, in the order of Alert::fields.
    QStringList fieldTexts {};
    friend bool operator==(const AlertResponse&, const AlertResponse&) = default;
};

} // namespace glimplet
