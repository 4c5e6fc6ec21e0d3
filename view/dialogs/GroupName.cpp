#include "view/dialogs/GroupName.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

#include "model/DeviceImage.h"

namespace {
constexpr const char* kCodePage = "GBK";
constexpr int kNameTextBytes = kNameSize - 1; // the last byte stays 0
} // namespace

std::optional<QByteArray> GroupNameBytes(const QString& text)
{
    QStringEncoder encode(kCodePage, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encode(text);
    if (encode.hasError())
        return std::nullopt;
    return bytes;
}

QString GroupNameText(const uint8_t* field)
{
    const auto* end = std::find(field, field + kNameTextBytes, uint8_t{0});
    QStringDecoder decode(kCodePage, QStringConverter::Flag::Stateless);
    const QString text = decode(QByteArray(reinterpret_cast<const char*>(field), static_cast<int>(end - field)));
    return text.trimmed();
}

bool PutGroupName(uint8_t* field, const QString& text)
{
    const std::optional<QByteArray> bytes = GroupNameBytes(text);
    if (!bytes || bytes->size() > kNameTextBytes)
        return false;
    std::memset(field, 0, kNameSize);
    std::memcpy(field, bytes->constData(), static_cast<size_t>(bytes->size()));
    return true;
}

CGroupNameValidator::CGroupNameValidator(int maxBytes, QObject* parent) : QValidator(parent), m_nMaxBytes(maxBytes) {}

QValidator::State CGroupNameValidator::validate(QString& input, int&) const
{
    const std::optional<QByteArray> bytes = GroupNameBytes(input);
    return bytes && bytes->size() <= m_nMaxBytes ? Acceptable : Invalid;
}
