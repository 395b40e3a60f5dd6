#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace glimplet {

class BoundControl;

// One section of the inspector sidebar: its title over its rows, with the look every section shares (14
// pixel semibold title, 11 pixels to the rows, 10 pixels around all). The section keeps no values: a
// refresh shows the bound values again in every control and re-decides which rows show. Rows that come and
// go with the values are hidden and shown, never rebuilt, so a control in use survives every refresh.
class InspectorSection : public QWidget {
    Q_OBJECT
public:
    explicit InspectorSection(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void refresh();

protected:
    // Adds a row; bound controls are refreshed with the section.
    template <typename Row> Row* add(Row* row)
    {
        addRow(row);
        return row;
    }
    // A caption in the secondary colour, wrapping.
    QLabel* addCaption(const QString& text);
    // A button in the default style; `wide` buttons take the section's width with their title centred,
    // the others keep their own width and sit in the middle.
    QPushButton* addButton(const QString& title, bool wide, std::function<void()> action);
    // Runs on every refresh after the controls, for rows whose presence or text follows the values.
    void onRefresh(std::function<void()> step) { m_steps.push_back(std::move(step)); }

private:
    void addRow(QWidget* row);

    QLabel* m_title = nullptr;
    QVBoxLayout* m_rows = nullptr;
    std::vector<BoundControl*> m_controls;
    std::vector<std::function<void()>> m_steps;
};

} // namespace glimplet
