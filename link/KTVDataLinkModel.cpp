/*
 * Hands each link request on to the one model object given at construction; calls that name an
 * output channel are range-checked first, so a bad number never reaches GetOutput.
 */
#include "link/KTVDataLinkModel.h"

#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {
// Channel 0 passes; -1 and kOutputChannels itself are refused.
bool IsChannel(int channel) { return channel >= 0 && channel < kOutputChannels; }
} // namespace

std::unique_ptr<CSendData> CKTVDataLinkModel::GetNextChangedCommand() { return m_model.GetNextChangedCommand(); }

void CKTVDataLinkModel::ClearChangedAll() { m_model.ClearChangedAll(); }

// Reads the same g_DeviceImage the reply parser fills, so the replies must be stored there first.
void CKTVDataLinkModel::LoadFromImage(int mode) { m_model.LoadFromImage(g_DeviceImage, mode); }

void CKTVDataLinkModel::StoreToImage() { m_model.StoreToImage(); }

bool CKTVDataLinkModel::GetOutputOn(int channel)
{
    // The range test must stay left of &&; an invalid channel reads as off.
    return IsChannel(channel) && m_model.GetOutput(channel)->GetOutputOn() != 0;
}

void CKTVDataLinkModel::SetOutputOn(int channel, bool on)
{
    if (IsChannel(channel))
        m_model.GetOutput(channel)->SetOutputOn(on ? 1 : 0);
}

void CKTVDataLinkModel::ClearOutputBasicChanged(int channel)
{
    if (IsChannel(channel))
        m_model.GetOutput(channel)->SetBasicChanged(FALSE);
}

std::unique_ptr<CSendData> CKTVDataLinkModel::MakeOutputBasicFrame(int channel)
{
    // An invalid channel yields nullptr instead of a frame, so check the result before using it.
    if (!IsChannel(channel))
        return nullptr;
    return m_model.GetOutput(channel)->StoreBasic(TRUE);
}

void CKTVDataLinkModel::StoreOutputToImage(int channel)
{
    if (IsChannel(channel))
        m_model.GetOutput(channel)->StoreToImage();
}
