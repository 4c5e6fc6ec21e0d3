#pragma once
// One output channel CH1..CH6 over its 296-byte block of the device image: 31 bands
// and two crossover filters, the basic item (on/off, phase, gain, delay, equaliser
// mode), the input mix, the limiter and the name, each with its change flag for the
// model's change scan. Gain, equaliser mode and limiter are copied to the channels of
// the same link group.
//
// Threads: every member runs with g_csSendQueue held. The setters and the store/frame
// builders take it themselves (it is recursive); a caller that reads several values or
// edits a band filter directly holds it around the whole sequence.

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

class CKTV_OutData {
public:
    static constexpr int kBands = 31;
    static constexpr int kFilters = kBands + 2;
    static constexpr int kBasicSlot = 31;
    static constexpr int kCrossoverSlot = 32;
    static constexpr int kMixSlot = 33;
    static constexpr int kLimiterSlot = 35;
    static constexpr int kNameSlot = 36;
    static constexpr int kNameBytes = 8;
    static constexpr int kGainOffset = 60;   // dB = code - 60

    CKTV_OutData();

    // ---- construction (the output container)
    void SetCurveColors(CArgb gdi, CArgb gdiPlus);
    void SetName(const std::string& name);
    void InitBands(int count, int slot, int role, int highPassFrequency, int lowPassFrequency);
    void SetChannel(int index);
    int GetChannel() const { return m_nChannel; }

    // ---- setters of the views: store, copy to linked channels where noted, flag
    void SetGain(int16_t code);           // linked: basic
    void SetEqMode(uint8_t mode);         // linked: basic
    void SetDelay(int16_t delay);
    void SetOutputOn(uint8_t on);
    void SetPhase(uint8_t phase);
    void SetLimiterThreshold(int16_t code); // linked: limiter
    void SetLimiterAttack(uint8_t code);    // linked: limiter
    void SetLimiterRelease(uint8_t index);  // linked: limiter

    // ---- getters
    std::string GetName() const { return m_strName; }
    int16_t GetGain() const { return m_bGainOff ? 0 : m_nGain; }
    BOOL GetGainOff() const { return m_bGainOff; }
    int16_t GetDelay() const { return m_nDelay; }
    uint8_t GetOutputOn() const { return m_nOutputOn; }
    uint8_t GetPhase() const { return m_nPhase; }
    uint8_t GetEqMode() const { return m_nEqMode; }
    uint8_t GetAuxGainByte() const { return m_nAuxGainByte; }
    int16_t GetAuxLevel() const { return m_nAuxLevel; }
    int16_t GetLimiterThreshold() const { return m_nLimiterThreshold; }
    uint8_t GetLimiterAttack() const { return m_nLimiterAttack; }
    uint8_t GetLimiterRelease() const { return m_nLimiterRelease; }
    uint8_t GetMixA() const { return m_nMixA; }
    uint8_t GetMixB() const { return m_nMixB; }
    uint8_t GetMixC() const { return m_nMixC; }
    uint8_t GetMixD() const { return m_nMixD; }
    BOOL IsMixAOff() const { return m_bMixAOff; }
    BOOL IsMixBOff() const { return m_bMixBOff; }
    BOOL IsMixCOff() const { return m_bMixCOff; }
    BOOL IsMixDOff() const { return m_bMixDOff; }
    uint8_t GetSplitRatio() const { return m_nSplitRatio; }
    CArgb GetCurveColor() const { return m_clrCurve; }
    CArgb GetCurveColorPlus() const { return m_clrCurvePlus; }
    BOOL GetAllBypassed() const { return m_bAllBypassed; }

    // ---- bands: 0..30, then the high-pass (31) and the low-pass (32)
    CKTVEQ& GetEQ() { return m_EQ; }
    const CKTVEQ& GetEQ() const { return m_EQ; }
    int GetBandCount() const { return m_EQ.GetSize(); }
    CFilter* GetBand(int i);
    const CFilter* GetBand(int i) const { return m_EQ.GetAt(i); }
    CFilter* GetHighPass() { return GetBand(GetHighPassIndex()); }
    CFilter* GetLowPass() { return GetBand(GetLowPassIndex()); }
    int GetHighPassIndex() const { return GetBandCount() - 2; }
    int GetLowPassIndex() const { return GetBandCount() - 1; }

    // ---- change flags
    BOOL IsNameChanged() const { return m_bNameChanged; }
    BOOL IsBasicChanged() const { return m_bBasicChanged; }
    BOOL IsMixChanged() const { return m_bMixChanged; }
    BOOL IsLimiterChanged() const { return m_bLimiterChanged; }
    void SetNameChanged(BOOL b) { m_bNameChanged = b; }
    void SetBasicChanged(BOOL b) { m_bBasicChanged = b; }
    void SetMixChanged(BOOL b) { m_bMixChanged = b; }
    void SetLimiterChanged(BOOL b) { m_bLimiterChanged = b; }
    // TRUE when a crossover filter was flagged; steps each flagged one (high-pass first).
    BOOL TakeCrossoverChanged();
    // All flags but the name's := flag. Clearing (FALSE) also ends any frequency that is
    // still being stepped, so no stale step reaches the device after a reconnect.
    void SetAllChanged(BOOL flag);

    // ---- block and frames
    // Returns the number of band records refused as impossible; those bands take their
    // construction values.
    int LoadFromBlock(const uint8_t* block);
    void StoreToImage();
    std::unique_ptr<CSendData> StoreName();
    std::unique_ptr<CSendData> StoreBasic(BOOL bFrame);
    std::unique_ptr<CSendData> StoreCrossover(BOOL bFrame);
    std::unique_ptr<CSendData> StoreMix(BOOL bFrame);
    std::unique_ptr<CSendData> StoreLimiter(BOOL bFrame);
    std::unique_ptr<CSendData> StoreBand(int index, int slot);

    // ---- linking (receivers of the copies; see ChannelLink.h)
    void CopyBasicToLinked();
    void ApplyLinkedBasic(uint8_t on, uint8_t phase, int16_t gain, int16_t delay, uint8_t eqMode, uint8_t auxGainByte);
    void CopyLimiterToLinked();
    void ApplyLinkedLimiter(int16_t threshold, uint8_t attack, uint8_t release);
    // Values of another channel when this one joins its group: filters, gain, equaliser
    // mode, auxiliary level and byte, limiter; then the curve.
    void ApplyPreset(const CKTV_OutData& other);

    // ---- curve
    void SetGraphRect(const CRect& rect);
    void UpdateCurve();
    const CChannelCurve& GetCurve() const { return m_Curve; }

    // ---- bypass
    int BypassAllBands(BOOL flag);
    BOOL UpdateAllBypassed();

    // ---- texts for the parameter table
    std::string FormatGain() const;
    std::string FormatPhase() const;
    std::string FormatOutputOn() const;
    std::string FormatLimiterThreshold() const;
    std::string FormatLimiterAttack() const;
    std::string FormatLimiterRelease() const;

private:
    uint8_t* LiveBlock() const;
    void WriteBasic(uint8_t* block) const;
    void WriteCrossover(uint8_t* block);
    void WriteMix(uint8_t* block) const;
    void WriteLimiter(uint8_t* block) const;
    void WriteName(uint8_t* block) const;
    void ApplyGraphicFlag(uint8_t mode);
    // Store one item of the basic or limiter slot and raise its flag; the limiter's
    // values go to the linked channels first. Used only in KTV_OutData.cpp.
    template <typename T>
    void SetBasicItem(T& item, T value);
    template <typename T>
    void SetLimiterItem(T& item, T value);
    std::unique_ptr<CSendData> Frame(int slot) const;

    CChannelCurve m_Curve;
    std::string m_strName;
    CKTVEQ m_EQ;
    CBandDefaults<kBands> m_BandDefaults;
    uint8_t m_nPhase = 0;
    uint8_t m_nOutputOn = 0;
    int16_t m_nGain = 60;
    BOOL m_bGainOff = FALSE;
    int16_t m_nDelay = 0;
    int16_t m_nAuxLevel = 0;
    uint8_t m_nEqMode = 1;
    uint8_t m_nAuxGainByte = 0;
    int16_t m_nLimiterThreshold = 300;
    uint8_t m_nLimiterAttack = 106;
    uint8_t m_nLimiterRelease = 5;
    uint8_t m_nMixA = 50;
    uint8_t m_nMixB = 50;
    uint8_t m_nMixD = 40;
    uint8_t m_nMixC = 80;
    uint8_t m_nSplitRatio = 50;
    BOOL m_bMixAOff = TRUE;
    BOOL m_bMixBOff = TRUE;
    BOOL m_bMixDOff = FALSE;
    BOOL m_bMixCOff = FALSE;
    BOOL m_bNameChanged = FALSE;
    BOOL m_bMixChanged = FALSE;
    BOOL m_bBasicChanged = FALSE;
    BOOL m_bLimiterChanged = FALSE;
    uint8_t m_nChannel = 0;
    CArgb m_clrCurve{255, 0, 0, 0};
    CArgb m_clrCurvePlus{255, 0, 0, 0};
    BOOL m_bAllBypassed = FALSE;
};
