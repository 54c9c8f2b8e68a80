#pragma once
#include <QMainWindow>

class QAction;
class CommScreen;

// The program's start-up window: menus that open every screen, a status bar, and the start-up
// and shut-down steps of the whole program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the screen of that name as a modal dialog owned by this window (the menu step).
    void openScreen(const QString& screenName);
    QAction* menuItem(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadStep();
    void buildMenus();
    void showCommunications();
    void showAbout();
    void toggleStatusBar();
    bool m_closed = false;
};
