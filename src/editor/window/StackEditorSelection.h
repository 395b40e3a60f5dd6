#pragma once

#include "core/CaptureItem.h"

#include <QList>
#include <QString>

namespace glimplet {

class UserDefaults;

// The remembered page of a screenshot stack: stored in the user defaults under a key made from the first
// page's file, so every opening of a stack with the same first file starts on the same page.
class StackEditorSelection {
public:
    // `pages` is not empty. The stored page is clamped into the stack; nothing stored means the first.
    StackEditorSelection(const QList<CaptureItem>& pages, UserDefaults& defaults);

    // "Glimplet.stackPosition." followed by the cleaned path of the first page's file.
    static QString makeKey(const CaptureItem& firstPage);

    const QString& key() const { return m_key; }
    UserDefaults& defaults() const { return m_defaults; }
    int index() const { return m_index; }
    // The stack editor's page pick; the stack editor also stores it.
    void setIndex(int index) { m_index = index; }

private:
    QString m_key;
    UserDefaults& m_defaults;
    int m_index = 0;
};

} // namespace glimplet
