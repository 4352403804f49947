// The site's WML settings: the largest page size, the navigation between the
// decks of a long page, the output encoding and the conversion of images to
// WBMP. They belong to the site (the project file carries them) and live
// here, without a window, from start-up on; the WML settings dialog, made
// only when the user first opens it, shows and edits these very values.
#pragma once

#include <QObject>
#include <QString>

struct SiteHeader;

class WmlSettings : public QObject
{
    Q_OBJECT

public:
    // The choices of the two lists; a position outside them is kept as -1
    // (no choice), as a drop-down list keeps one.
    static constexpr int NavigationChoices = 3; // "Links", "Select menu", "Only first page"
    static constexpr int EncodingChoices = 6; // "None" .. "CSZ"
    // The longest page size text the settings hold (what the dialog's edit
    // holds at most).
    static constexpr int MaxPageSizeLength = 32767;

    // Ready, with the defaults: the state the program has always started in.
    WmlSettings() = default;

    // Whether setDefaults acts; cleared, it leaves the settings alone until
    // it is set again.
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }

    // Back to "1397", "Links", "None", "Convert images to WBMP" on; nothing
    // while not ready.
    void setDefaults();

    // The WML part of a site header (maxPageSize, navigationIndex,
    // encodingIndex, convertToWbmp) from and to the settings; the other
    // fields of the header are left alone. An index outside its list is
    // stored and read back as -1.
    void getWmlSettings(SiteHeader &header) const;
    void setWmlSettings(const SiteHeader &header);

    QString maxPageSize() const { return m_maxPageSize; }
    int navigationIndex() const { return m_navigationIndex; }
    int encodingIndex() const { return m_encodingIndex; }
    bool convertToWbmp() const { return m_convertToWbmp; }

signals:
    // The values changed (whoever changed them), so that a dialog showing
    // them shows them anew.
    void changed();

private:
    void assign(const QString &maxPageSize, int navigationIndex, int encodingIndex, bool convertToWbmp);

    bool m_ready = true;
    QString m_maxPageSize = QStringLiteral("1397");
    int m_navigationIndex = 0;
    int m_encodingIndex = 0;
    bool m_convertToWbmp = true;
};
