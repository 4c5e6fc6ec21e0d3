#pragma once
// The link's view of the program's model root: change scan, clearing, loading and
// storing, and the output channels' on/off state for the muted block transfers.

#include "link/LinkModel.h"

class CKTV_Data;

class CKTVDataLinkModel : public ILinkModel {
public:
    explicit CKTVDataLinkModel(CKTV_Data& model) : m_model(model) {}

    std::unique_ptr<CSendData> GetNextChangedCommand() override;
    void ClearChangedAll() override;
    void LoadFromImage(int mode) override;
    void StoreToImage() override;
    bool GetOutputOn(int channel) override;
    void SetOutputOn(int channel, bool on) override;
    void ClearOutputBasicChanged(int channel) override;
    std::unique_ptr<CSendData> MakeOutputBasicFrame(int channel) override;
    void StoreOutputToImage(int channel) override;

private:
    CKTV_Data& m_model;
};
