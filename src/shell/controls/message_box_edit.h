#pragma once
#include <QPlainTextEdit>
#include <optional>

// A multi-line message box ("Courier New" 9 pt, vertical scroll bar) that holds at most `limit`
// characters, a line break counting two (CR LF) and an emoji one, whether the operator types (a
// key may carry several characters), pastes, drops or composes the text. Text the program puts in
// stays whole (a stored message is never cut) unless the box is told to cut it too; whole, it can
// then be shortened but not grown. Its text comes and goes with CR LF line breaks, through setText
// and text(): a hidden box takes text in when it shows (so a long text is laid out once, at the
// box's width), and its document holds it only from then.
class MessageBoxEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit MessageBoxEdit(const QString& objectName, int limit, QWidget* parent = nullptr);

    QString text() const;              // line breaks as CR LF
    void setText(const QString& text); // CR LF, LF or CR each make one line break
    int length() const;                // as the limit counts it
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    // From now on text the program puts in keeps only its start that fits the limit (a line break
    // that would be cut in half is left out), as on screens whose boxes hold their limit whatever
    // the text's way in.
    void cutProgramText(bool cut) { m_cutsProgramText = cut; }

    // The length of `text` as the limit counts it: a line break (CR LF, LF or CR) is two.
    static int countedLength(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool insertsText(const QKeyEvent* event) const;
    // How many counted characters may replace the current selection.
    int room() const;
    // The longest start of `text` that fits the room (a line break is not split).
    QString fitted(const QString& text) const;
    void putInWaitingText();
    int m_limit;
    bool m_cutsProgramText = false;
    // Text put in while the box is hidden, with line feeds: it goes into the document when the box
    // shows (laying out a long text takes long, and a hidden box has no width of its own yet).
    std::optional<QString> m_waiting;
    // How many characters of two units (emoji) the document holds: counted when asked, once a change.
    mutable std::optional<int> m_surrogatePairs;
};
