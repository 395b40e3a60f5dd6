/*
 * Presents an Alert modally. run uses a QMessageBox when the alert has no fields, and otherwise a
 * hand-built QDialog with one line edit per field. Both take the alert's button titles, or a lone
 * "OK" when it has none. In both, the first button is the default and a button titled exactly
 * "Cancel" gets the reject role. The answer is the index of the chosen button and, for the field
 * dialog, the field texts in order.
 */
#include "platform/dialogs/MessageBoxAlertPresenter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace glimplet {

namespace {

const QString cancelTitle = QStringLiteral("Cancel");

QStringList buttonTitles(const Alert& alert)
{
    // Replacing an empty list with "OK" keeps buttons.first() valid in both runners.
    return alert.buttons.isEmpty() ? QStringList { QStringLiteral("OK") } : alert.buttons;
}

QMessageBox::Icon iconFor(Alert::Style style)
{
    switch (style) {
    case Alert::Style::Informational:
        return QMessageBox::Information;
    case Alert::Style::Critical:
        return QMessageBox::Critical;
    case Alert::Style::Warning:
        break;
    }
    // Warning is also what any value outside the listed cases gets.
    return QMessageBox::Warning;
}

// The role decides where the desktop's button order puts a button; the first is the default answer.
QMessageBox::ButtonRole roleFor(int index, const QString& title)
{
    // The match is exact and case-sensitive, so "cancel" is treated as an ordinary button.
    if (title == cancelTitle)
        return QMessageBox::RejectRole;
    return index == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole;
}

AlertResponse runMessageBox(const Alert& alert, QWidget* parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setIcon(iconFor(alert.style));
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    const QStringList titles = buttonTitles(alert);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < titles.size(); ++i)
        buttons.append(box.addButton(titles[i], roleFor(i, titles[i])));
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    // Escape maps to the Cancel button, or to the only button when there is just one. With several
    // buttons and no Cancel, no escape button is set.
    const int cancel = titles.indexOf(cancelTitle);
    if (cancel >= 0)
        box.setEscapeButton(buttons[cancel]);
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());
    box.exec();
    // The answer is -1 when the clicked button is none of the added ones.
    return AlertResponse { int(buttons.indexOf(box.clickedButton())), {} };
}

AlertResponse runWithFields(const Alert& alert, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    auto* layout = new QVBoxLayout(&dialog);
    // The labels, edits and button box have no parent at first. The layouts hand them to the
    // dialog, which frees them when it leaves scope.
    auto* message = new QLabel(alert.messageText);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (!alert.informativeText.isEmpty()) {
        auto* informative = new QLabel(alert.informativeText);
        informative->setWordWrap(true);
        layout->addWidget(informative);
    }
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    QList<QLineEdit*> edits;
    for (const Alert::Field& field : alert.fields) {
        auto* edit = new QLineEdit(field.text);
        edit->setPlaceholderText(field.placeholder);
        edits.append(edit);
        if (field.label.isEmpty())
            form->addRow(edit);
        else
            form->addRow(field.label, edit);
    }
    layout->addLayout(form);

    auto* box = new QDialogButtonBox;
    const QStringList titles = buttonTitles(alert);
    QList<QPushButton*> buttons;
    int chosen = -1;
    for (int i = 0; i < titles.size(); ++i) {
        const auto role = titles[i] == cancelTitle
            ? QDialogButtonBox::RejectRole
            : (i == 0 ? QDialogButtonBox::AcceptRole : QDialogButtonBox::ActionRole);
        QPushButton* button = box->addButton(titles[i], role);
        buttons.append(button);
        // The lambda holds the dialog and chosen by reference. This holds only because exec runs
        // and returns within this function.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &chosen, i] {
            chosen = i;
            dialog.done(QDialog::Accepted);
        });
    }
    buttons.first()->setDefault(true);
    layout->addWidget(box);
    if (!edits.isEmpty())
        edits.first()->setFocus();

    dialog.exec();
    // Escape closes the dialog; it answers "Cancel" when there is such a button.
    if (chosen < 0)
        chosen = int(titles.indexOf(cancelTitle));
    AlertResponse response { chosen, {} };
    for (const QLineEdit* edit : edits)
        response.fieldTexts.append(edit->text());
    return response;
}

} // namespace

MessageBoxAlertPresenter& MessageBoxAlertPresenter::shared()
{
    static MessageBoxAlertPresenter presenter;
    return presenter;
}

AlertResponse MessageBoxAlertPresenter::run(const Alert& alert, QWidget* parent)
{
    return alert.fields.isEmpty() ? runMessageBox(alert, parent) : runWithFields(alert, parent);
}

} // namespace glimplet
