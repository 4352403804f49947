// The WML settings dialog: it shows the site's WML settings (WmlSettings)
// and its controls edit them directly: whatever the user changes is in force
// at once, however the dialog is closed (there is no Cancel). Whatever
// changes the settings otherwise (New, Open) shows in the controls at once.
#pragma once

#include "keypreviewdialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WmlSettings;

class WmlSettingsDialog : public KeyPreviewDialog
{
    Q_OBJECT

public:
    // The controls show settings, which outlive the dialog.
    explicit WmlSettingsDialog(WmlSettings &settings, QWidget *parent = nullptr);

signals:
    // The user changed one of the four controls (the main window marks the
    // site modified). Not emitted when the program sets the settings.
    void settingsChanged();

protected:
    void previewKey(QKeyEvent *event) override;

private:
    // The settings into the controls.
    void showSettings();
    // The controls into the settings, after the user changed one.
    void controlChanged();

    WmlSettings &m_settings;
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
