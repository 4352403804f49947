// The field list beside the node editors ("Availible fields"): placeholders
// for the fields of the current node's table and of its parent's, which a
// double click hands to the owner for the visible editor.
#pragma once

#include <QFrame>

class QLabel;
class QListWidget;

class FieldList : public QFrame
{
    Q_OBJECT
public:
    explicit FieldList(QWidget *parent = nullptr);

    void setEntries(const QStringList &entries);
    QStringList entries() const;

    // 128 pixels wide as designed, until the user moves the splitter.
    QSize sizeHint() const override;

signals:
    // A double click in the list: the selected entry, empty when none is.
    void entryDoubleClicked(const QString &entry);

private:
    QLabel *m_caption = nullptr;
    QListWidget *m_list = nullptr;
};
