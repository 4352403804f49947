// Secrets stored protected for the current user (the proxy password, the data
// source password in project files): libsodium secretbox with a per-user key
// file made on first use (mode 0600). A stored value carries a marker; a
// value without it is read as clear text, so older files stay readable.
// An existing key file is used only when it is a plain file of the user's
// own that no other user may read or change (no symbolic link).
#pragma once

#include <QString>

// The key file; VARNELO_KEY_FILE overrides the default in the user's config
// folder (tests point it at a scratch folder).
QString secretKeyPath();

// Empty stays empty. Throws std::runtime_error (with a message for the user
// that names the key file and the reason) when the key file cannot be read,
// is refused or cannot be made.
QString protectSecret(const QString &clear);

// A stored value read back.
struct RevealedSecret
{
    QString clear; // empty when it could not be read
    // Why a protected value could not be read, in sentences for the user
    // (the key file missing, refused, damaged or another one; the value
    // damaged); empty when it was read.
    QString problem;
};
// Unmarked values are clear text; never makes a key.
RevealedSecret readStoredSecret(const QString &stored);
QString revealSecret(const QString &stored); // readStoredSecret's clear text
bool isProtectedSecret(const QString &stored);
