// The WML settings dialog TForm5. Its controls are themselves the site's WML
// settings: whatever the user changes is in force at once, however the dialog
// is closed (there is no Cancel).
//
// SettingsFormReady: the byte stays a field of the main window. TForm5 is
// given a reference to it at construction and keeps it; creation sets it to 1
// (FormCreate) and SetDefaults does nothing while it is 0. The main window
// must outlive the dialog (it does: the dialog is created after it and owned
// by it). Code that may run before Form5 exists checks the pointer first.
#pragma once

#include "KeyPreviewDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct SiteHeader;

class TForm5 : public KeyPreviewDialog
{
    Q_OBJECT

public:
    TForm5(quint8 &settingsFormReady, QWidget *parent = nullptr);

    // Back to "1397", "Links", "None", "Convert images to WBMP" on; nothing
    // while SettingsFormReady is 0. Emits no settingsChanged.
    void SetDefaults();

    // The WML part of a site header (MaxPageSize, NavigationIndex,
    // EncodingIndex, ConvertToWbmp) from and to the controls; the other
    // fields of the header are left alone. An index outside its list selects
    // nothing and reads back as -1. Neither emits settingsChanged.
    void getWmlSettings(SiteHeader &header) const;
    void setWmlSettings(const SiteHeader &header);

    QGroupBox *GroupBox2 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit2 = nullptr; // "Max page size", free text
    QComboBox *ComboBox1 = nullptr; // "Navigation"
    QComboBox *ComboBox2 = nullptr; // "Encoding"
    QCheckBox *CheckBox3 = nullptr; // "Convert images to WBMP"
    QPushButton *Button1 = nullptr; // "&OK"

signals:
    // The user changed one of the four controls (the main window marks the
    // site modified). Not emitted by SetDefaults or setWmlSettings.
    void settingsChanged();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void FormCreate();
    void controlChanged();

    quint8 &SettingsFormReady;
    bool settingControls = false; // the program itself is setting the controls
};

// The single instance, created at start-up.
extern TForm5 *Form5;
