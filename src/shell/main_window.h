#pragma once
#include "shell/screen_catalog.h"

#include <QMainWindow>

class QAction;

// The program's start-up window: menus that open every screen, a status bar, and the start-up
// and shut-down steps of the whole program.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `screens`: what the menus open (main() gathers every subsystem's); the communications
    // screen and the About box are the window's own.
    explicit MainWindow(ScreenCatalog screens = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the screen of that name as a modal dialog owned by this window (the menu step).
    void openScreen(const QString& screenName);
    QAction* menuItem(const QString& name) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void loadStep();
    void buildMenus();
    ScreenCatalog m_screens;
    bool m_closed = false;
};
