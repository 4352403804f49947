#include "editortext.h"

#include "noderecord.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <limits>
#include <utility>

QString recordTextToEditor(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString editorTextToRecord(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

namespace {

// The text of a memo exactly as typed, lines ending LF.
QString memoText(const QTextEdit *memo)
{
    QString raw = memo->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

} // namespace

QString memoRecordText(const QTextEdit *memo)
{
    return editorTextToRecord(memoText(memo));
}

QString singleLineTitle(const QString &text, int *cursor)
{
    QString out;
    out.reserve(text.size());
    int dropped = 0; // characters dropped before the cursor
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // The pair becomes one blank.
            if (cursor && *cursor > i + 1)
                ++dropped;
            ++i;
        }
        out += (c == u'\r' || c == u'\n') ? QChar(u' ') : c;
    }
    if (cursor)
        *cursor -= dropped;
    return out;
}

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

QValidator::State TitleValidator::validate(QString &input, int &pos) const
{
    if (!hasLineBreak(input))
        return Acceptable;
    if (m_refusing) {
        m_refused = input;
        return Invalid;
    }
    input = singleLineTitle(input, &pos);
    return Acceptable;
}

std::optional<QString> TitleValidator::takeRefused()
{
    return std::exchange(m_refused, std::nullopt);
}

TitleEdit::TitleEdit(QWidget *parent) : QLineEdit(parent)
{
    auto *validator = new TitleValidator(this);
    setValidator(validator);
    m_validator = validator;
}

bool TitleEdit::event(QEvent *event)
{
    // Made, the validator tells its parent so through an event: before it
    // is at hand there is nothing to refuse.
    if (!m_validator)
        return QLineEdit::event(event);
    // Everything the user does to the edit arrives as an event: a text with
    // line breaks that it brings is refused while it is handled, and put in
    // on one line once it is done.
    bool handled = false;
    refusingLineBreaks([&] { handled = QLineEdit::event(event); });
    return handled;
}

void TitleEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Paste runs after the event, once the user picks it: it is
    // refused and put in on one line the same way.
    // Qt gives the menu's actions no names: Paste is known by its text, as
    // Qt itself words it.
    QMenu *menu = createStandardContextMenu();
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (!action->text().startsWith(pasteText))
            continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] { refusingLineBreaks([this] { paste(); }); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TitleEdit::refusingLineBreaks(const std::function<void()> &edit)
{
    if (m_refusingDepth++ == 0)
        m_validator->setRefusing(true);
    edit();
    if (--m_refusingDepth == 0) {
        m_validator->setRefusing(false);
        if (const std::optional<QString> refused = m_validator->takeRefused())
            insertOnOneLine(*refused);
    }
}

void TitleEdit::insertOnOneLine(const QString &refused)
{
    const QString now = text();
    if (hasLineBreak(now)) {
        // The program's own text, which the edit keeps even when refused.
        setText(singleLineTitle(now));
        return;
    }
    // The refused edit replaced the part of the text between what it left
    // alike at both ends.
    qsizetype head = 0;
    while (head < now.size() && head < refused.size() && now[head] == refused[head])
        ++head;
    qsizetype tail = 0;
    while (tail < now.size() - head && tail < refused.size() - head
        && now[now.size() - 1 - tail] == refused[refused.size() - 1 - tail])
        ++tail;
    const qsizetype replaced = now.size() - head - tail;
    if (replaced > 0) {
        setSelection(int(head), int(replaced));
    } else {
        deselect();
        setCursorPosition(int(head));
    }
    insert(singleLineTitle(refused.mid(head, refused.size() - head - tail)));
}

namespace {

bool carriesNothing(const QMimeData *source)
{
    return !source || source->formats().isEmpty();
}

} // namespace

MemoEdit::MemoEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool MemoEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !carriesNothing(source) && QTextEdit::canInsertFromMimeData(source);
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (!carriesNothing(source))
        QTextEdit::insertFromMimeData(source);
}

QString memoFontFamily(const QStringList &installed)
{
    const QString family = QStringLiteral("Ms Sans Serif");
    if (installed.contains(family, Qt::CaseInsensitive))
        return family;
    // Fontconfig shows its sans-serif face for "MS Sans Serif" when that is
    // missing, as it does for "Sans Serif", Qt's name for the desktop's
    // default: the same face, found without a second search of every font
    // when the window's own text has looked that name up already.
    return QStringLiteral("Sans Serif");
}

QString msSansSerifFamily()
{
    static const QString family = memoFontFamily(QFontDatabase::families());
    return family;
}

void applyTextStyle(QTextEdit *memo, const NodeRecord &record)
{
    QTextOption option = memo->document()->defaultTextOption();
    switch (record.align) {
    case 2:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        option.setAlignment(Qt::AlignRight);
        break;
    default:
        option.setAlignment(Qt::AlignLeft);
        break;
    }
    memo->document()->setDefaultTextOption(option);

    const QString family = msSansSerifFamily();
    QFont font = record.fontSize == 1 ? QFont(family, 10)
        : record.fontSize == 2        ? QFont(QStringLiteral("Small Fonts"), 7)
                                      : QFont(family, 8);
    font.setBold(record.fontStyle & 1);
    font.setItalic(record.fontStyle & 2);
    font.setUnderline(record.fontStyle & 4);
    memo->setFont(font);
}

void addMemoLine(QTextEdit *memo, const QString &line)
{
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!memo->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}

void holdSiteText(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void showInEdit(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void showInMemo(QTextEdit *memo, const QString &text)
{
    if (memoText(memo) == text)
        return;
    memo->setPlainText(text);
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}
