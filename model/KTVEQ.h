#pragma once
// The band list of one channel: its equaliser bands in slot order, then its high-pass
// and its low-pass filter. It builds the filters of each block kind, sums their
// responses into the channel's curve in graph pixels, and converts a band to and from the
// 8-byte band record of the device image.
//
// No lock of its own: callers hold g_csSendQueue.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Filter.h"
#include "model/FilterResponse.h"
#include "model/ValueTables.h"
#include "platform/Rect.h"

class CKTVEQ {
public:
    static constexpr int kRecordSize = 8;
    // Band record layout (little-endian).
    static constexpr int kRecFrequency = 0; // u16, the sent frequency
    static constexpr int kRecGain = 2;      // u16, 600 bypassed, else 400 + device gain
    static constexpr int kRecQ = 4;         // u16, bandwidth index 0..295
    static constexpr int kRecSlope = 6;     // u8
    static constexpr int kRecType = 7;      // u8
    static constexpr int kGainCodeBase = 400;
    static constexpr int kGainCodeBypassed = 600;

    CKTVEQ() = default;
    CKTVEQ(const CKTVEQ&) = delete;
    CKTVEQ& operator=(const CKTVEQ&) = delete;
    ~CKTVEQ() { DeleteAll(); }

    int GetSize() const { return static_cast<int>(m_Filters.size()); }
    // nullptr outside 0 .. GetSize() - 1.
    CFilter* GetAt(int i);
    const CFilter* GetAt(int i) const;
    CFilter* GetHighPass() { return GetAt(GetSize() - 2); }
    CFilter* GetLowPass() { return GetAt(GetSize() - 1); }

    // Bands 0..count (count + 1 of them) on their default frequencies with slots 0..count,
    // then the high-pass and the low-pass in `slot`. A count beyond the frequency table is
    // cut to the table.
    void BuildOutputBands(int count, int slot, int role, int highPassFrequency, int lowPassFrequency);
    void BuildMicBands(int count, int slot, int lowPassFrequency);
    void BuildMusicBands(int count, int slot, int lowPassFrequency);
    void BuildEffectBands(int count, int slot, int lowPassFrequency);

    // Curve: x on the grid columns, y the summed response's row (both + the plot margins).
    void SetGraphRect(const CRect& rect);
    // The channel's gain in dB at grid index 0..240: the sum of its filters' responses.
    // Kept between calls: while nothing changed it is copied, and while one filter alone
    // keeps changing (a drag) only that filter is multiplied in afresh.
    void ChannelResponse(double* dB) const;
    void UpdateCurve();
    const CPoint* GetCurve() const { return m_Curve; }
    // The same curve with fractional positions, for anti-aliased drawing.
    struct CurvePointF {
        float x = 0.0f;
        float y = 0.0f;
    };
    const CurvePointF* GetCurveF() const { return m_CurveF; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }

    // The band record of filter i, valid until the next call; nullptr when there is no
    // filter i.
    const uint8_t* BandRecord(int i);
    // Loads filter i from a band record from the device or a file. A record that the
    // device cannot have written (type above 4, Q code above 295, gain code outside
    // 400..800, slope above 7) or a missing filter is refused: false, nothing changes.
    bool LoadBandRecord(const uint8_t* record, int i);
    static bool IsValidBandRecord(const uint8_t* record);

    // Values of the other list's filters, index by index (as many as both hold).
    void CopyValues(const CKTVEQ& other);
    void DeleteAll() { m_Filters.clear(); }

private:
    CFilter& Append();
    void BuildInputBands(const int* table, int tableSize, int count, int slot, int lowPassFrequency);
    void AppendTwoSlopeCrossover(int type, int frequency, int slot, int slope, int role);

    void RefreshSum() const;
    void MultiplyAllBut(int excluded, CPowerProduct& product) const;

    std::vector<std::unique_ptr<CFilter>> m_Filters;
    // The channel sum and what it was made from.
    mutable std::vector<uint64_t> m_SeenRevisions;
    mutable CPowerProduct m_Rest; // every filter but m_nRestExcluded, while that is >= 0
    mutable int m_nRestExcluded = -1;
    mutable double m_SumDb[kGridPoints] = {};
    CPoint m_Curve[kGridPoints];
    CurvePointF m_CurveF[kGridPoints];
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    uint8_t m_Record[kRecordSize] = {};
};
