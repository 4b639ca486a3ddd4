#pragma once

#include <QString>
#include <optional>

// Keeps a secret (the remembered mail password) safe to store in the
// database: enciphered and authenticated with libsodium's secretbox under a
// random key of the current user's own.
//
// The key is made on first use and lives in the file "mail.key" (readable by
// the user only) in the user's configuration folder, or in the folder that
// QUIREVALE_KEY_DIR names. It is never in the program folder, which backups
// copy, and never in the code. Another user, or a lost key file, cannot
// decipher what was stored.
namespace SecretStore {

// Text safe to store ("qvp1:" and base64). Throws Failure when the key can
// neither be read nor made.
QString protect(const QString& plaintext);

// The plaintext again, or nothing when the text is not in the protected form,
// was made with another key, or was altered.
std::optional<QString> unprotect(const QString& text);

// True when the text has the protected form (whether or not it deciphers).
// A stored value without it is an old plain password.
bool isProtected(const QString& text);

// The folder that holds the key file.
QString keyFolder();

}  // namespace SecretStore
