#include "link/LinkSession.h"

CLinkSession::CLinkSession(CKTV_Data& model, const CLinkTimings& timings, QObject* parent) : QObject(parent)
{
    (void)model;
    (void)timings;
}

CLinkSession::~CLinkSession() = default;
