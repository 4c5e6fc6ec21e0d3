#pragma once
// Group names as the device keeps them: a 16-byte field of text in the program's code
// page (GBK: ASCII one byte, a Chinese character two), zero-padded, last byte always 0.
// The name edit takes at most 13 bytes, and never half a character.

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QValidator>

inline constexpr int kGroupNameEditBytes = 13;

// The text's bytes in the code page; nullopt when it holds a character the code page lacks.
std::optional<QByteArray> GroupNameBytes(const QString& text);
// The displayed name of a field: up to its first zero byte (at most 15 bytes), trimmed.
QString GroupNameText(const uint8_t* field);
// Writes a name of at most 15 bytes into a 16-byte field, zero-padded; false (field
// untouched) when it does not fit or cannot be written in the code page.
bool PutGroupName(uint8_t* field, const QString& text);

// Refuses every edit that would take the text past a number of code-page bytes or put
// a character into it that the code page lacks.
class CGroupNameValidator : public QValidator {
    Q_OBJECT
public:
    explicit CGroupNameValidator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    int m_nMaxBytes;
};
