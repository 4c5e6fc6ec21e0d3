#pragma once
// The main form: the program's background with the response graph. The tuning controls
// around the graph come with the rest of the form.

#include <QPixmap>
#include <QWidget>

#include <functional>

#include "platform/Types.h"

class CFStatic;
class CKTV_Data;

// Where the graph sits on the background's "Response" panel.
inline constexpr int kMainGraphLeft = 16;
inline constexpr int kMainGraphTop = 76;
inline constexpr int kMainGraphWidth = 844;
inline constexpr int kMainGraphHeight = 294;

// Background bitmaps of the two languages.
inline constexpr int IDB_MAIN_BACK_EN = 284;
inline constexpr int IDB_MAIN_BACK_ZH = 285;
inline constexpr int IDC_GRAPH = 1000;

class CMivraView : public QWidget {
    Q_OBJECT
public:
    explicit CMivraView(QWidget* parent = nullptr);
    ~CMivraView() override;

    // The form's first update: binds the model, selects CH1 on the graph.
    void OnInitialUpdate(CKTV_Data* model);

    // Stops the device worker and returns once it has left its loop; bReset also forgets
    // the thread and marks the device closed (a disconnect). The frame's close passes
    // FALSE. Does nothing while no worker has been wired in.
    void StopIo(BOOL bReset);
    void SetStopIoHandler(std::function<void(BOOL)> handler) { m_stopIo = std::move(handler); }

    CFStatic* Graph() const { return m_pGraph; }
    CKTV_Data* Model() const { return m_pModel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnGraphChanged(int item, int objectCode);
    const QPixmap& Background() const;

    CFStatic* m_pGraph = nullptr;
    CKTV_Data* m_pModel = nullptr;
    QPixmap m_backEnglish;
    QPixmap m_backChinese;
    std::function<void(BOOL)> m_stopIo;
};
