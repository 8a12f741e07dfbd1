// A picture turned as the rotate buttons turn it, its message shown as the panel shows it.
#pragma once

#include "base/TurnedPicture.h"
#include "base/UserMessage.h"

inline PictureTurnResult TurnAsButton(const wxString& path, int angle, bool keepOriginal = false)
{
    PictureTurnRequest request;
    request.PicturePath = path;
    request.Angle = angle;
    request.KeepOriginal = keepOriginal;
    const PictureTurnOutcome outcome = TurnPictureFile(request);
    if (!outcome.Message.empty())
        ShowTranslatedMessage(outcome.Message);
    return outcome.Result;
}
