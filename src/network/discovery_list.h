#pragma once
#include <QByteArray>
#include <QString>
#include <QTableView>
#include <functional>

class DiscoveryLines;

// The list of found clocks (List1): one line per accepted reply, in order of arrival, at most
// DiscoveryListBound of them. Each line keeps the bytes of its reply and is shown with the
// reply's control characters as marks. A line is added in constant time however long the list
// is: its rows are of one height, placed by a header, never laid out all over again.
//
// A line is chosen by a click on it or by moving to it with the keys, never by the list being
// emptied or filled, nor by the focus arriving.
class DiscoveryList : public QTableView {
    Q_OBJECT
  public:
    explicit DiscoveryList(QWidget* parent = nullptr);
    ~DiscoveryList() override;

    // Adds the reply's line; false, adding nothing, when the list is full.
    bool append(const QByteArray& reply, bool withName);
    void clear();
    int count() const;
    bool full() const;
    QString line(int row) const; // as received: the reply's own characters
    std::function<void(int row)> chosen;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    DiscoveryLines* m_lines;
};
