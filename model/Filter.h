#pragma once
// One filter of a channel: an equaliser band (peaking, low shelf, high shelf) or a
// crossover filter (high-pass, low-pass). It keeps the values the user edits, the
// frequency last sent to the device (stepped towards the target by octaves), its
// response on the 241-point grid (as power ratios, which the channel curve multiplies;
// the dB curve is derived when asked for), and the pixel geometry that the response graph
// draws and hit-tests. It carries its own change flag, which the model's change scan
// reads.
//
// One class over four source files, by role: Filter.cpp (values and setters),
// FilterTexts.cpp (texts and the label), FilterCurve.cpp (response and polygon rows) and
// FilterHandles.cpp (handles and dragging).
//
// No lock of its own: callers on either thread hold g_csSendQueue around every access.

#include <cstdint>
#include <functional>
#include <string>

#include "model/FilterResponse.h"
#include "model/ValueTables.h"
#include "platform/Rect.h"
#include "platform/Types.h"

class CFilter {
public:
    // Filter types (the type byte of a band record).
    static constexpr int kPeaking = 0;
    static constexpr int kLowShelf = 1;
    static constexpr int kHighShelf = 2;
    static constexpr int kHighPass = 3;
    static constexpr int kLowPass = 4;

    // Crossover drag limits by channel kind.
    static constexpr int kRoleGeneric = 0;   // mic and music inputs
    static constexpr int kRoleEffect = 6;    // effect block
    static constexpr int kRoleRear = 7;      // CH3 (SL), CH6 (ULF)
    static constexpr int kRoleFrontRight = 8; // CH2 (FR), CH5 (Center)
    static constexpr int kRoleFrontLeft = 9;  // CH1 (FL), CH4 (SR)

    // Ranges and steps of the values.
    static constexpr int kLowestHz = 20;
    static constexpr int kHighestHz = 20000;
    static constexpr double kGainStepDb = 0.1;
    static constexpr double kGainFloorDb = -20.0;
    static constexpr double kGainCeilingDb = 20.0;
    static constexpr double kBandwidthStep = 0.01;
    static constexpr double kBandwidthMin = 0.05;
    static constexpr double kBandwidthMax = 3.0;
    // Gains far outside the plot (or not numbers at all, from values no control produces)
    // still give a row that an int holds.
    static constexpr double kPlotDbLimit = 10000.0;

    static constexpr int kSlopeOff = 7;        // crossover slope index that passes everything
    static constexpr int kDeviceGainZero = 200; // device gain index of 0 dB
    static constexpr int kDeviceGainMax = 400;  // +20 dB
    static constexpr int kQCodeMax = kQTableSize - 1;

    // The graph's plot begins this far into the graph window.
    static constexpr int kPlotLeft = 35;
    static constexpr int kPlotTop = 10;
    static constexpr int kPolygonPoints = kGridPoints + 2;

    // Told the device gain index whenever a handle drag sets the gain, so that the band's
    // gain slider on the output page follows. The GUI sets it; the model knows no widget.
    using GainSliderObserver = std::function<void(int deviceGain)>;

    // Hover and drag marks of the three handles, set and cleared by the response graph;
    // DragBandwidth reads which bandwidth handle is being dragged.
    struct HandleMarks {
        BOOL bHandleHover = FALSE;
        BOOL bLowHover = FALSE;
        BOOL bHighHover = FALSE;
        BOOL bHandleDrag = FALSE;
        BOOL bLowDrag = FALSE;
        BOOL bHighDrag = FALSE;
    };

    CFilter();

    // ---- values
    int GetType() const { return m_nType; }
    int GetFrequency() const { return m_nFrequency; }
    int GetSentFrequency() const { return m_nSentFrequency; }
    int GetCrossoverType() const { return m_nCrossoverType; }
    int GetSlope() const { return m_nSlope; }
    int GetSlot() const { return m_nSlot; }
    int GetRole() const { return m_nRole; }
    int GetSlopeSet() const { return m_nSlopeSet; }
    double GetGain() const { return m_dGain; }
    double GetBandwidth() const { return m_dBandwidth; }
    BOOL IsChanged() const { return m_bChanged; }
    BOOL IsGraphic() const { return m_bGraphic; }
    BOOL IsBand() const { return m_bIsBand; }
    BOOL IsOff() const { return m_bOff; }
    BOOL IsBypassFlag() const { return m_bBypass; }
    uint8_t GetSlopeByte() const { return static_cast<uint8_t>(m_nSlope); }
    uint8_t GetTypeByte() const { return static_cast<uint8_t>(m_nType); }
    uint8_t GetSlotByte() const { return static_cast<uint8_t>(m_nSlot); }

    // TRUE when off or bypassed.
    BOOL IsBypassed() const { return m_bOff || m_bBypass; }
    // 200 when off or bypassed, else the gain on the device's 0.1 dB grid, 0 .. 400.
    int GetDeviceGain() const;
    // The Q code of the bandwidth, 0 .. 295 for the device's range.
    int GetBandwidthIndex() const;

    // ---- setters (those that mark a change set the flag to g_bOnline)
    // bUser: a change from the user or a device load (a rise of an octave or more is
    // stepped while online); FALSE takes the value as it is for target and sent frequency.
    void SetFrequency(int f, BOOL bUser);
    // A band record's values as LoadBandRecord takes them: what SetGainIndex,
    // SetBandwidthIndex, SetSlope(slope, TRUE), SetType and SetFrequency(frequency, TRUE)
    // give one after the other, with handles and response computed once.
    void SetBandValues(int gainIndex, int bandwidthIndex, int slope, int type, int frequency);
    // A crossover slot's values: SetFrequency(frequency, FALSE), SetCrossoverType and
    // SetSlope without change flags, with handles and response computed once.
    void SetCrossoverValues(int frequency, int crossoverType, int slope);
    void SetSentFrequency(int f) { m_nSentFrequency = f; }
    // One step of the sent frequency towards the target; see Filter.cpp.
    void StepSentFrequency(BOOL flag);
    // Ends any stepping (sent frequency := target) and clears the change flag: for
    // clearing every flag when a connection starts or ends, so that no stale step is
    // sent before the device image has been read.
    void ClearChanged();
    void SetChanged(BOOL flag) { m_bChanged = flag; }
    void SetGainIndex(int i);
    void SetBandwidthIndex(int i);
    void SetSlope(int i, BOOL bFlag);
    void SetCrossoverType(int t, BOOL bFlag);
    void SetType(int t);
    void SetBypass(BOOL b);
    void SetOff(BOOL b);
    void Reset(int f);
    void SetGraphic(BOOL b) { m_bGraphic = b; }
    void SetSlot(int s) { m_nSlot = s; }
    void SetRole(int r) { m_nRole = r; }
    void SetSlopeSet(int s) { m_nSlopeSet = s; }
    void SetIsBand(BOOL b) { m_bIsBand = b; }
    void SetSlider(GainSliderObserver observer) { m_SliderObserver = std::move(observer); }
    BOOL HasSlider() const { return m_SliderObserver ? TRUE : FALSE; }
    // Values of another filter; slot, role, graphic flag, slope set, geometry kind,
    // slider and change flag stay.
    void CopyFrom(const CFilter& other);

    // ---- texts (parameter table and the graph's label)
    std::string FormatFrequency() const;
    std::string FormatGain() const;
    std::string FormatQ() const;
    std::string FormatCrossoverType() const;
    std::string FormatShelfSlope() const;
    std::string FormatCrossoverSlope() const;
    std::string FormatType() const;
    const std::string& UpdateLabel();
    const std::string& GetLabel() const { return m_strLabel; }

    // ---- response (FilterResponse.h)
    void ComputeResponse();
    void ComputePeaking();
    void ComputeShelf();
    void ComputeHighPass();
    void ComputeLowPass();
    // Power ratios |H|^2 at the grid points, kPowerPoints of them: what the channel curve
    // multiplies. Kept up to date by every setter.
    const double* GetPower() const { return m_Power; }
    // How many sections GetPower is the product of: 0 for a flat filter (exactly 1).
    int GetPowerSections() const { return m_nPowerSections; }
    // Names the power ratios: a new number, unique in the program, whenever they are
    // recomputed, so that a sum over filters knows which of them it has seen.
    uint64_t GetPowerRevision() const { return m_nPowerRevision; }
    // The gain in dB at grid index 0..240, derived from the power ratios when it is first
    // asked for after a change: only the graph's drawing of one band wants it.
    const double* GetResponse() const;

    // ---- geometry and dragging, in graph-window pixels
    void SetPlotSize(const CRect& rect);
    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    void UpdateBandHandle();
    void UpdateCrossoverHandle();
    void UpdateBandwidthHandles();
    const CRect& GetHandleRect() const { return m_rcHandle; }
    const CRect& GetLowBandwidthRect() const { return m_rcLowHandle; }
    const CRect& GetHighBandwidthRect() const { return m_rcHighHandle; }
    const CRect& GetLabelRect() const { return m_rcLabel; }
    // Rows follow the response; they are brought up to date here, when the graph asks for
    // them (it draws one band's area), not after every recompute of all 33 filters.
    const CPoint* GetPolygon() const;
    HandleMarks& Marks() { return m_Marks; }
    const HandleMarks& Marks() const { return m_Marks; }
    CPoint GetDragAnchor() const { return m_ptDragAnchor; }

    // The button went down on the main handle.
    void BeginDrag(CPoint point);
    // The button went down on a bandwidth handle (the graph has set its drag mark).
    void SetBandwidthDragDelta(CPoint point);
    // Mouse moves while dragging; TRUE when the filter changed. A pointer back where the
    // press began restores the values the drag started from.
    BOOL DragBand(CPoint point);
    BOOL DragBandwidth(CPoint point);
    // partnerFrequency: the other crossover filter of the channel.
    BOOL DragCrossover(CPoint point, int partnerFrequency);

private:
    static uint64_t NewPowerRevision();
    void MarkChanged();
    void UpdateHandles();
    void UpdatePolygonRows() const;
    void SetFlat();
    void StoreFrequency(int f, BOOL bUser);
    void StoreGainIndex(int i);
    void StoreType(int t);
    BOOL IsCrossover() const { return m_nType == kHighPass || m_nType == kLowPass; }
    int CrossoverDragResult(int newFrequency, int partnerFrequency) const;

    double m_Power[kPowerPoints];
    int m_nPowerSections = 0;
    uint64_t m_nPowerRevision = 0;
    mutable double m_Response[kGridPoints] = {};
    mutable bool m_bResponseStale = false;
    CPoint m_ptDragAnchor;
    CRect m_rcHandle;
    CRect m_rcLowHandle;
    CRect m_rcHighHandle;
    HandleMarks m_Marks;
    GainSliderObserver m_SliderObserver;
    int m_nType = kPeaking;
    int m_nFrequency = 1000;
    int m_nSentFrequency = 20;
    int m_nRole = kRoleGeneric;
    double m_dGain = 0.0;
    BOOL m_bBypass = TRUE;
    BOOL m_bOff = FALSE;
    BOOL m_bSavedOff = FALSE;
    double m_dBandwidth = 0.2;
    int m_nCrossoverType = 2;
    int m_nSlope = 2;
    int m_nSlot = 0;
    int m_nPlotWidth = 0;
    int m_nPlotHeight = 0;
    BOOL m_bIsBand = TRUE;
    BOOL m_bChanged = FALSE;
    int m_nSlopeSet = 0;
    BOOL m_bGraphic = TRUE;
    mutable CPoint m_Polygon[kPolygonPoints];
    mutable bool m_bPolygonStale = true;
    CRect m_rcLabel;
    std::string m_strLabel;

    // Where and with which values the current drag began, so that a press without
    // movement changes nothing.
    struct DragStart {
        CPoint centre;
        CPoint press;
        int frequency = 0;
        double gain = 0.0;
        BOOL bypass = FALSE;
        BOOL off = FALSE;
        double bandwidth = 0.0;
        bool active = false;
    };
    DragStart m_DragStart;
};
