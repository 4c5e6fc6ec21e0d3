#pragma once
// The music input "Music 1" over the 112-byte block at image byte 296: nine bands with a
// high-pass and a low-pass, the basic item (switch, phase, gain, delay), items 11 and 12
// and the name. The main form edits its gain and switch; the change scan sends its basic
// item and item 11.
//
// Threads: every member runs with g_csSendQueue held; setters and stores take it.

#include <cstdint>
#include <memory>
#include <string>

#include "model/BandDefaults.h"
#include "model/ChannelCurve.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"
#include "model/SendData.h"
#include "platform/Rect.h"
#include "platform/Types.h"

class CFilter;

class CMusic_InData {
public:
    static constexpr int kBands = 9;
    static constexpr int kFilters = kBands + 2;
    static constexpr int kCrossoverSlot = 10;
    static constexpr int kNameBytes = 8;

    CMusic_InData();

    void SetCurveColors(CArgb gdi, CArgb gdiPlus);
    void SetName(const std::string& name);
    void SetInputIndex(int index) { m_nInputIndex = index; }
    void InitBands(int count, int slot, int lowPassFrequency);

    void SetGain(int code);
    void SetSwitch(int on);
    int GetGain() const { return m_nGain; }
    int GetSwitch() const { return m_nSwitch; }
    std::string GetName() const { return m_strName; }
    int GetPhase() const { return m_nPhase; }
    int GetDelay() const { return m_nDelay; }
    int GetItem11() const { return m_nItem11; }
    int GetItem12() const { return m_nItem12; }
    int GetInputIndex() const { return m_nInputIndex; }
    CArgb GetCurveColor() const { return m_clrCurve; }
    CArgb GetCurveColorPlus() const { return m_clrCurvePlus; }

    CKTVEQ& GetEQ() { return m_EQ; }
    CFilter* GetBand(int i);
    int GetBandCount() const { return kBands; }
    CFilter* GetHighPass() { return GetBand(kBands); }
    CFilter* GetLowPass() { return GetBand(kBands + 1); }

    BOOL IsBasicChanged() const { return m_bBasicChanged; }
    void SetBasicChanged(BOOL b) { m_bBasicChanged = b; }
    BOOL IsItem11Changed() const { return m_bItem11Changed; }
    void SetItem11Changed(BOOL b) { m_bItem11Changed = b; }
    BOOL IsNameChanged() const { return m_bNameChanged; }
    BOOL IsItem12Changed() const { return m_bItem12Changed; }
    // All four flags := flag. Clearing (FALSE) also ends any frequency still stepping.
    void SetAllChanged(BOOL flag);

    // Returns the number of band records refused as impossible; those bands take their
    // construction values.
    int LoadFromBlock(const uint8_t* block);
    void StoreToImage();
    std::unique_ptr<CSendData> StoreBasic(BOOL bFrame);
    std::unique_ptr<CSendData> StoreCrossover(BOOL bFrame);
    std::unique_ptr<CSendData> StoreItem11(BOOL bFrame);
    std::unique_ptr<CSendData> StoreItem12(BOOL bFrame);

    void SetGraphRect(const CRect& rect);
    void UpdateCurve();
    const CChannelCurve& GetCurve() const { return m_Curve; }

private:
    uint8_t* LiveBlock() const;
    std::unique_ptr<CSendData> Frame(int slot) const;

    CChannelCurve m_Curve;
    CKTVEQ m_EQ;
    CBandDefaults<kBands> m_BandDefaults;
    std::string m_strName = "Music 1";
    int m_nSwitch = 0;
    int m_nPhase = 0;
    int m_nGain = 60;
    int m_nDelay = 0;
    int m_nBasicSlot = 9;
    int m_nItem11 = 40;
    int m_nItem11Slot = 11;
    int m_nItem12 = 500;
    int m_nItem12Second = 0;
    int m_nItem12Third = 0;
    int m_nItem12Slot = 12;
    BOOL m_bBasicChanged = FALSE;
    BOOL m_bNameChanged = FALSE;
    BOOL m_bItem11Changed = FALSE;
    BOOL m_bItem12Changed = FALSE;
    int m_nInputIndex = 2;
    CArgb m_clrCurve{255, 0, 0, 0};
    CArgb m_clrCurvePlus{255, 0, 0, 0};
};
