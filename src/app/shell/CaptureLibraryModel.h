#pragma once

#include "core/CaptureItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace glimplet {

class AppState;

// What the capture library window decides without pixels: its search and label filter, the card under
// the pointer, the capture whose label sheet is open, the summary line, and moving a card's stack to the
// Trash. The state lasts as long as the window that owns it. Main thread only.
class CaptureLibraryModel : public QObject {
    Q_OBJECT
public:
    using CaptureAction = std::function<void(const CaptureItem&)>;

    // The label filter's value that means "no label filter".
    static inline const QString allLabels = QStringLiteral("All");

    CaptureLibraryModel(AppState& state, CaptureAction onDelete, QObject* parent = nullptr);

    AppState& state() const { return m_state; }

    std::optional<QUuid> hoveredCaptureID() const { return m_hoveredCaptureID; }
    QString searchText() const { return m_searchText; }
    QString selectedLabel() const { return m_selectedLabel; }
    std::optional<CaptureItem> editingLabelsFor() const { return m_editingLabelsFor; }

    void setSearchText(const QString& text);
    void setSelectedLabel(const QString& label);
    void setEditingLabelsFor(std::optional<CaptureItem> item);

    // "<captures> screenshots · <cards> items"; neither count depends on the filters.
    QString summaryText() const;
    // The cards that pass both filters, newest first.
    QList<CaptureItem> filteredCaptures() const;
    // Whether some page of the card's stack carries the selected label (applied or suggested, exact
    // text), and some page holds the trimmed search text in its file name, recognised text or applied
    // labels.
    bool matchesFilters(const CaptureItem& item) const;
    // Entering makes the card the hovered one; leaving clears it only while it is still this card, so a
    // late exit of the previous card cannot clear the next one.
    void updateHover(const CaptureItem& item, bool entered);
    // Forgets the card's hover and open sheet, hands the card to the delete callback (which returns once
    // the deletion is done or has failed), and drops the label filter when no capture carries it any more.
    void moveToTrash(const CaptureItem& item);

    // The label filter's entries: ("All labels", "All") first, then every label of the library with
    // itself as its value.
    QList<std::pair<QString, QString>> labelChoices() const;

    // Containment as the search uses it: ignoring case, composed and decomposed forms alike.
    static bool containsIgnoringCase(const QString& text, const QString& query);
    static bool isGIF(const CaptureItem& item);

Q_SIGNALS:
    void hoveredCaptureIDChanged();
    void searchTextChanged();
    void selectedLabelChanged();
    void editingLabelsForChanged();

private:
    void setHoveredCaptureID(std::optional<QUuid> id);

    AppState& m_state;
    CaptureAction m_onDelete;
    std::optional<QUuid> m_hoveredCaptureID;
    QString m_searchText;
    QString m_selectedLabel = allLabels;
    std::optional<CaptureItem> m_editingLabelsFor;
};

} // namespace glimplet
