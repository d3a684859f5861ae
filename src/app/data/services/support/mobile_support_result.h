#pragma once
#include <QString>

// The platform's receipt for a report.
struct MobileSupportResult {
    QString feedbackId;
    QString ticketNo;
};
