/*
 * Holds the library window's filter, hover and label-sheet state and derives the cards to show
 * from AppState. Each setter emits its change signal only when the value actually differs, so
 * listeners that reload on a signal are not triggered again by an unchanged value.
 * filteredCaptures starts from the state's stack representatives and keeps those whose stack
 * passes matchesFilters, which looks up each page's metadata by its capture key. moveToTrash
 * clears any state tied to the capture, calls the delete callback, and then resets a label filter
 * that no longer matches anything.
 */
#include "app/shell/CaptureLibraryModel.h"

#include "app/model/AppState.h"
#include "app/model/CaptureKey.h"

#include <QFileInfo>

namespace glimplet {

CaptureLibraryModel::CaptureLibraryModel(AppState& state, CaptureAction onDelete, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_onDelete(std::move(onDelete))
{
}

void CaptureLibraryModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
}

void CaptureLibraryModel::setSelectedLabel(const QString& label)
{
    if (label == m_selectedLabel)
        return;
    m_selectedLabel = label;
    Q_EMIT selectedLabelChanged();
}

void CaptureLibraryModel::setEditingLabelsFor(std::optional<CaptureItem> item)
{
    if (item == m_editingLabelsFor)
        return;
    m_editingLabelsFor = std::move(item);
    Q_EMIT editingLabelsForChanged();
}

void CaptureLibraryModel::setHoveredCaptureID(std::optional<QUuid> id)
{
    if (id == m_hoveredCaptureID)
        return;
    m_hoveredCaptureID = id;
    Q_EMIT hoveredCaptureIDChanged();
}

QString CaptureLibraryModel::summaryText() const
{
    return QStringLiteral("%1 screenshots · %2 items")
        .arg(m_state.captures().size())
        .arg(m_state.stackRepresentatives().size());
}

QList<CaptureItem> CaptureLibraryModel::filteredCaptures() const
{
    QList<CaptureItem> cards = m_state.stackRepresentatives();
    cards.removeIf([this](const CaptureItem& item) { return !matchesFilters(item); });
    return cards;
}

bool CaptureLibraryModel::matchesFilters(const CaptureItem& item) const
{
    // records[i] belongs to pages[i]; the search loop below relies on that pairing.
    const QList<CaptureItem> pages = m_state.stackItems(item);
    QList<CaptureMetadata> records;
    records.reserve(pages.size());
    for (const CaptureItem& page : pages)
        records.append(m_state.captureMetadata().value(captureKey(page.url)));

    // One page carrying the label, applied or suggested, passes the whole stack.
    bool labelPasses = m_selectedLabel == allLabels;
    for (qsizetype i = 0; !labelPasses && i < records.size(); ++i)
        labelPasses = records[i].labels.contains(m_selectedLabel)
            || records[i].suggestedLabels.contains(m_selectedLabel);
    if (!labelPasses)
        return false;

    // A query of only spaces counts as empty and lets every card through.
    const QString query = m_searchText.trimmed();
    if (query.isEmpty())
        return true;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Only the last path component is searched, not the folder names.
        if (containsIgnoringCase(QFileInfo(pages[i].url.path()).fileName(), query)
            || containsIgnoringCase(records[i].recognizedText, query))
            return true;
        // Suggested labels count for the label filter but not for the search.
        for (const QString& label : records[i].labels) {
            if (containsIgnoringCase(label, query))
                return true;
        }
    }
    return false;
}

void CaptureLibraryModel::updateHover(const CaptureItem& item, bool entered)
{
    if (entered)
        setHoveredCaptureID(item.id);
    else if (m_hoveredCaptureID == item.id)
        setHoveredCaptureID(std::nullopt);
}

void CaptureLibraryModel::moveToTrash(const CaptureItem& item)
{
    // Hover and the open sheet are cleared before the callback runs, so no state still names the
    // capture once it is gone.
    if (m_hoveredCaptureID == item.id)
        setHoveredCaptureID(std::nullopt);
    if (m_editingLabelsFor && m_editingLabelsFor->id == item.id)
        setEditingLabelsFor(std::nullopt);
    if (m_onDelete)
        m_onDelete(item);
    // allLabels is read after the deletion, so a label carried only by the trashed stack is gone
    // here and the filter falls back to every capture.
    if (m_selectedLabel != allLabels && !m_state.allLabels().contains(m_selectedLabel))
        setSelectedLabel(allLabels);
}

QList<std::pair<QString, QString>> CaptureLibraryModel::labelChoices() const
{
    QList<std::pair<QString, QString>> choices { { QStringLiteral("All labels"), allLabels } };
    for (const QString& label : m_state.allLabels())
        choices.append({ label, label });
    return choices;
}

bool CaptureLibraryModel::containsIgnoringCase(const QString& text, const QString& query)
{
    // Both sides are put into composed form, so a precomposed "é" and an "e" followed by a
    // combining accent compare equal.
    return text.normalized(QString::NormalizationForm_C)
        .contains(query.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

bool CaptureLibraryModel::isGIF(const CaptureItem& item)
{
    // Only the last suffix is compared, lowercased, so "shot.GIF" counts and "shot.gif.png" does
    // not.
    return QFileInfo(item.url.path()).suffix().toLower() == QStringLiteral("gif");
}

} // namespace glimplet
