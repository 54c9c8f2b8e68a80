#include "network/discovery_list.h"

#include "network/discovery.h"

#include <QAbstractListModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

// The replies behind the lines; each line is made from its reply when it is shown or chosen.
class DiscoveryLines : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        const Row& row = m_rows[size_t(index.row())];
        return discoveryListLine(row.reply, row.withName, LineText::Shown);
    }
    bool append(const QByteArray& reply, bool withName) {
        if (full())
            return false;
        const int at = rowCount();
        beginInsertRows({}, at, at);
        // Only the bytes a line reads, in a copy of their own: a long datagram is not kept whole.
        m_rows.push_back({QByteArray(reply.constData(), std::min(reply.size(), ListedReplyBytes)), withName});
        endInsertRows();
        return true;
    }
    void clear() {
        beginResetModel();
        std::vector<Row>().swap(m_rows);
        endResetModel();
    }
    bool full() const { return m_rows.size() >= size_t(DiscoveryListBound); }
    QString line(int row) const {
        if (row < 0 || row >= rowCount())
            return {};
        return discoveryListLine(m_rows[size_t(row)].reply, m_rows[size_t(row)].withName);
    }

  private:
    struct Row {
        QByteArray reply;
        bool withName;
    };
    std::vector<Row> m_rows;
};

DiscoveryList::DiscoveryList(QWidget* parent) : QTableView(parent), m_lines(new DiscoveryLines(this)) {
    setModel(m_lines);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows of one height: adding one places it after the others without measuring any.
    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(true);
}

DiscoveryList::~DiscoveryList() = default;

// The one column fills the view and widens to the widest line listed so far (measured once, as it
// comes in), so a scroll bar shows only when a line needs it.
bool DiscoveryList::append(const QByteArray& reply, bool withName) {
    if (!m_lines->append(reply, withName))
        return false;
    constexpr int TabStop = 80; // a view item's own: the line's tab reaches at most one stop further
    QString shown = m_lines->data(m_lines->index(count() - 1), Qt::DisplayRole).toString();
    shown.remove(QLatin1Char('\t'));
    const int width = fontMetrics().horizontalAdvance(shown) + TabStop + 8;
    if (width > horizontalHeader()->minimumSectionSize())
        horizontalHeader()->setMinimumSectionSize(width);
    return true;
}

void DiscoveryList::clear() {
    m_lines->clear();
    horizontalHeader()->setMinimumSectionSize(0);
}

int DiscoveryList::count() const {
    return m_lines->rowCount();
}

bool DiscoveryList::full() const {
    return m_lines->full();
}

QString DiscoveryList::line(int row) const {
    return m_lines->line(row);
}

void DiscoveryList::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (at.isValid() && event->button() == Qt::LeftButton && chosen)
        chosen(at.row());
}

void DiscoveryList::keyPressEvent(QKeyEvent* event) {
    const int before = currentIndex().row();
    QTableView::keyPressEvent(event);
    const int now = currentIndex().row();
    if (now != before && now >= 0 && chosen)
        chosen(now);
}
