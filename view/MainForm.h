#pragma once
// What the parts of the main form (channel strips, crossover, delay, input, links,
// toolbar) ask of the form that holds them. The form is the only one that knows all of
// them; a part never reaches another part but through this face.

class CChannelStrip;
class CKTV_Data;
class CLinkSession;
class QString;
class QWidget;

class IMainForm {
public:
    virtual ~IMainForm() = default;
    virtual CKTV_Data& Model() = 0;
    // The device link; null when the form runs without one.
    virtual CLinkSession* Session() = 0;
    virtual bool IsConnected() const = 0;
    // The widget the controls and boxes belong to.
    virtual QWidget* FormWidget() = 0;
    virtual int CurrentChannel() const = 0;
    virtual CChannelStrip& Strip(int channel) = 0;

    virtual void SelectChannelInMode(int channel) = 0;
    virtual void RedrawGraph(int item) = 0;
    virtual void RefreshCrossover() = 0;
    virtual void RefreshOutputPage() = 0;
    // The equaliser mode of the current channel changed behind the page's back (a linked
    // change): the page and the mode button show it again.
    virtual void RefreshEqModeShown() = 0;
    // An OK/Cancel question in the language of the moment; true for OK.
    virtual bool AskOkCancel(const QString& question) = 0;
};
