#pragma once
#include "shell/device_screen.h"
#include "shell/lettering_layout.h"
#include "shell/title_send.h"

#include <QList>

class QLabel;
class QPushButton;
class TitleBox;

// The title editor of one lettering layout: a grid of zone labels and title boxes (`Text1` ..
// `TextN`), the address box, "Send" with its status label, and "E&xit". Each change of a box (a
// key's release, an input method, the mouse, a drop) sends that zone live; "Send" sends every
// title, disabled while it runs; the titles are restored as the screen opens and stored as it
// closes, in the layout's form.
class TitleEditorScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit TitleEditorScreen(const LetteringLayout& layout, QWidget* parent = nullptr);

    const LetteringLayout& titleLayout() const { return m_layout; }
    QStringList titles() const;

  protected:
    void restoreSettings() override;
    void saveSettings() override;
    void afterOpening() override;
    void showSendStatus(const QString& text) override;

  private:
    void buildControls();
    void sendAllTitles();
    const LetteringLayout& m_layout;
    LiveTitleSender m_live;
    QList<TitleBox*> m_boxes; // zone K at K - 1
    QLabel* m_status = nullptr;
    QPushButton* m_send = nullptr;
};
