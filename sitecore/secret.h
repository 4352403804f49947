// Secrets stored protected for the current user (the proxy password, the data
// source password in project files): libsodium secretbox with a per-user key
// file made on first use (mode 0600). A stored value carries a marker; a
// value without it is read as clear text, so older files stay readable.
#pragma once

#include <QString>

// The key file; VARNELO_KEY_FILE overrides the default in the user's config
// folder (tests point it at a scratch folder).
QString SecretKeyPath();

// Empty stays empty. Throws std::runtime_error (with a message for the user)
// when the key file cannot be read or made.
QString ProtectSecret(const QString &clear);
QString RevealSecret(const QString &stored); // unmarked = clear; undecryptable = empty
bool IsProtectedSecret(const QString &stored);
