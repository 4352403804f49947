// The WML settings dialog. Its controls are themselves the site's WML
// settings: whatever the user changes is in force at once, however the dialog
// is closed (there is no Cancel).
//
// The dialog keeps its own "ready" state: set once it is made (with the
// defaults in the controls), and setDefaults does nothing while it is clear.
// Code that may run before the dialog exists checks for the dialog first.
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
    // Made ready, with the defaults in the controls.
    explicit WmlSettingsDialog(QWidget *parent = nullptr);

    // Whether setDefaults acts: set when the dialog is made; cleared, it
    // leaves the controls alone until it is set again.
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }

    // Back to "1397", "Links", "None", "Convert images to WBMP" on; nothing
    // while the dialog is not ready. Emits no settingsChanged.
    void setDefaults();

    // The WML part of a site header (maxPageSize, navigationIndex,
    // encodingIndex, convertToWbmp) from and to the controls; the other
    // fields of the header are left alone. An index outside its list selects
    // nothing and reads back as -1. Neither emits settingsChanged.
    void getWmlSettings(SiteHeader &header) const;
    void setWmlSettings(const SiteHeader &header);

signals:
    // The user changed one of the four controls (the main window marks the
    // site modified). Not emitted by setDefaults or setWmlSettings.
    void settingsChanged();

protected:
    void previewKey(QKeyEvent *event) override;

private:
    void controlChanged();

    bool m_ready = false;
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
