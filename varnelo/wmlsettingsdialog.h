// The WML settings dialog. Its controls are themselves the site's WML
// settings: whatever the user changes is in force at once, however the dialog
// is closed (there is no Cancel).
//
// SettingsFormReady: the flag stays with the main window. The dialog is
// given a reference to it at construction and keeps it; creation sets it
// (FormCreate) and setDefaults does nothing while it is clear. The main window
// must outlive the dialog (it does: the dialog is made after it, as its child,
// and the start-up ends it first). Code that may run before the dialog exists
// checks for it first.
#pragma once

#include "keypreviewdialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct SiteHeader;

class WmlSettingsDialog : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit WmlSettingsDialog(bool &settingsFormReady, QWidget *parent = nullptr);

    // Back to "1397", "Links", "None", "Convert images to WBMP" on; nothing
    // while SettingsFormReady is clear. Emits no settingsChanged.
    void setDefaults();

    // The WML part of a site header (MaxPageSize, NavigationIndex,
    // EncodingIndex, ConvertToWbmp) from and to the controls; the other
    // fields of the header are left alone. An index outside its list selects
    // nothing and reads back as -1. Neither emits settingsChanged.
    void getWmlSettings(SiteHeader &header) const;
    void setWmlSettings(const SiteHeader &header);

signals:
    // The user changed one of the four controls (the main window marks the
    // site modified). Not emitted by setDefaults or setWmlSettings.
    void settingsChanged();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void FormCreate();
    void controlChanged();

    bool &m_settingsFormReady;
    bool m_settingControls = false; // the program itself is setting the controls

    QGroupBox *m_longPageBox = nullptr;
    QGroupBox *m_codepageBox = nullptr;
    QGroupBox *m_imageBox = nullptr;
    QLabel *m_maxPageSizeLabel = nullptr;
    QLabel *m_navigationLabel = nullptr;
    QLabel *m_encodingLabel = nullptr;
    QLineEdit *m_maxPageSizeEdit = nullptr; // free text
    QComboBox *m_navigationCombo = nullptr;
    QComboBox *m_encodingCombo = nullptr;
    QCheckBox *m_convertToWbmpCheck = nullptr;
    QPushButton *m_okButton = nullptr;
};
