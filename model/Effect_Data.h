#pragma once
// The effect area of the device image (152 bytes at image byte 32): a name, eleven
// one-byte effect parameters, three bands and a high-pass and a low-pass. No editor
// changes it and the change scan does not send it: it travels with the image.
//
// Threads: every member runs with g_csSendQueue held; load and store take it.

#include <cstdint>
#include <string>

#include "model/BandDefaults.h"
#include "model/ChannelCurve.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"
#include "platform/Rect.h"
#include "platform/Types.h"

class CFilter;

class CEffect_Data {
public:
    static constexpr int kBands = 3;
    static constexpr int kFilters = kBands + 2;
    static constexpr int kCrossoverSlot = 8;
    static constexpr int kNameBytes = 8;
    static constexpr int kParameterCount = 11;
    // Area bytes of the parameters, in the order of GetParameter's index.
    static constexpr int kParameterBytes[kParameterCount] = {128, 129, 130, 131, 134, 136, 137, 138, 139, 140, 143};

    CEffect_Data();

    // Loads from an effect area laid out as the image's; returns the number of bands.
    // `refused` (optional) receives the number of band records refused as impossible;
    // those bands take their construction values.
    int LoadFromImage(const uint8_t* area, int* refused = nullptr);
    void StoreToImage();
    // All three flags := flag. Clearing (FALSE) also ends any frequency still stepping.
    void SetAllChanged(BOOL flag);

    void SetGraphRect(const CRect& rect);
    void UpdateCurve();
    const CChannelCurve& GetCurve() const { return m_Curve; }

    std::string GetName() const { return m_strName; }
    // Value of the parameter at area byte `areaByte` (one of kParameterBytes), or -1.
    int GetParameter(int areaByte) const;

    CKTVEQ& GetFilterList() { return m_EQ; }
    CFilter* GetFilter(int i);
    CFilter* GetHighPass() { return GetFilter(kBands); }
    CFilter* GetLowPass() { return GetFilter(kBands + 1); }
    CArgb GetCurveColor() const { return m_clrCurve; }
    CArgb GetCurveColorPlus() const { return m_clrCurvePlus; }

    BOOL IsNameChanged() const { return m_bNameChanged; }
    BOOL IsParametersAChanged() const { return m_bParametersAChanged; }
    BOOL IsParametersBChanged() const { return m_bParametersBChanged; }

private:
    int* ParameterField(int areaByte);

    std::string m_strName = "Effect";
    int m_nParam128 = 20;
    int m_nParam129 = 84;
    int m_nParam131 = 68;
    int m_nParam134 = 0;
    int m_nParam130 = 50;
    int m_nParam140 = 50;
    int m_nParam136 = 18;
    int m_nParam137 = 50;
    int m_nParam138 = 0;
    int m_nParam139 = 40;
    int m_nParam143 = 0;
    CKTVEQ m_EQ;
    CBandDefaults<kBands> m_BandDefaults;
    CChannelCurve m_Curve;
    CArgb m_clrCurve{255, 255, 0, 0};
    CArgb m_clrCurvePlus = g_clrCurveEffect;
    BOOL m_bNameChanged = FALSE;
    BOOL m_bParametersAChanged = FALSE;
    BOOL m_bParametersBChanged = FALSE;
};
