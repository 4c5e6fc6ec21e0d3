#pragma once
// What the mic and the music input share: the 112-byte input block (nine bands, the basic
// item in slot 9, the crossover in slot 10, items 11 and 12, the name in slot 13), its
// frames and the response curve. The two inputs differ in their defaults, their block and
// frame type, how a name is read and taken, and the mic's two extra bytes of slot 9;
// `CMIC_InData` and `CMusic_InData` add those.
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

class CInputChannel {
public:
    static constexpr int kBands = 9;
    static constexpr int kFilters = kBands + 2;
    static constexpr int kCrossoverSlot = 10;
    static constexpr int kNameBytes = 8;

    virtual ~CInputChannel() = default;

    void SetCurveColors(CArgb gdi, CArgb gdiPlus);
    void SetInputIndex(int index) { m_nInputIndex = index; }

    std::string GetName() const { return m_strName; }
    int GetSwitch() const { return m_nSwitch; }
    int GetPhase() const { return m_nPhase; }
    int GetDelay() const { return m_nDelay; }
    int GetGain() const { return m_nGain; }
    int GetItem11() const { return m_nItem11; }
    int GetItem12() const { return m_nItem12; }
    int GetInputIndex() const { return m_nInputIndex; }
    CArgb GetCurveColor() const { return m_clrCurve; }
    CArgb GetCurveColorPlus() const { return m_clrCurvePlus; }

    CKTVEQ& GetEQ() { return m_EQ; }
    CFilter* GetBand(int i);
    CFilter* GetHighPass() { return GetBand(kBands); }
    CFilter* GetLowPass() { return GetBand(kBands + 1); }

    BOOL IsBasicChanged() const { return m_bBasicChanged; }
    BOOL IsNameChanged() const { return m_bNameChanged; }
    BOOL IsItem11Changed() const { return m_bItem11Changed; }
    BOOL IsItem12Changed() const { return m_bItem12Changed; }
    // All four flags := flag. Clearing (FALSE) also ends any frequency still stepping.
    void SetAllChanged(BOOL flag);

    // Returns the number of band records refused as impossible; those bands take their
    // construction values. The item change flags keep their values.
    int LoadFromBlock(const uint8_t* block);
    // Bands, name, then slots 9, 10, 12 and 11, without frames.
    void StoreToImage();
    std::unique_ptr<CSendData> StoreBasic(BOOL bFrame);
    std::unique_ptr<CSendData> StoreCrossover(BOOL bFrame);
    std::unique_ptr<CSendData> StoreItem11(BOOL bFrame);
    std::unique_ptr<CSendData> StoreItem12(BOOL bFrame);

    void SetGraphRect(const CRect& rect);
    void UpdateCurve();
    const CChannelCurve& GetCurve() const { return m_Curve; }

protected:
    struct Defaults {
        int blockOffset;  // of the block in the device image
        int blockType;    // of the frames
        const char* name;
        int switchOn;
        int gain;
        int inputIndex;
    };
    explicit CInputChannel(const Defaults& defaults);

    // Stores the name as given and sets the name flag to the online flag.
    void TakeName(const std::string& name);
    // Builds the bands with one of the band list's input builders and records their
    // construction values.
    void BuildBands(void (CKTVEQ::*build)(int, int, int), int count, int slot, int lowPassFrequency);

    int m_nSwitch;
    int m_nGain;
    BOOL m_bBasicChanged = FALSE;
    BOOL m_bItem11Changed = FALSE;

private:
    // The name field of a loaded block, `kNameBytes` long.
    virtual std::string ReadName(const uint8_t* field) const = 0;
    // Slot 9 bytes that only one input owns; the default leaves them untouched.
    virtual void ReadOwnBasic(const uint8_t* block) {}
    virtual void WriteOwnBasic(uint8_t* block) const {}

    uint8_t* LiveBlock() const;
    std::unique_ptr<CSendData> Frame(int slot) const;

    int m_nBlockOffset;
    int m_nBlockType;
    CChannelCurve m_Curve;
    CKTVEQ m_EQ;
    CBandDefaults<kBands> m_BandDefaults;
    std::string m_strName;
    int m_nPhase = 0;
    int m_nDelay = 0;
    int m_nBasicSlot = 9;
    int m_nItem11 = 40;
    int m_nItem11Slot = 11;
    int m_nItem12 = 500;
    int m_nItem12Second = 0;
    int m_nItem12Third = 0;
    int m_nItem12Slot = 12;
    int m_nInputIndex;
    CArgb m_clrCurve{255, 0, 0, 0};
    CArgb m_clrCurvePlus{255, 0, 0, 0};
    BOOL m_bNameChanged = FALSE;
    BOOL m_bItem12Changed = FALSE;
};
