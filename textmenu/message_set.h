#pragma once
// The texts of the German and the English builds, in code page 437, by their message keys.

#include <string_view>

namespace kelvo {

// Every text with its leading and trailing blanks; none ends in a line end.
struct MessageSet {
  std::string_view MsgSettingsHeading;
  std::string_view MsgSettingsRule;
  std::string_view MsgOriginalLabel;
  std::string_view MsgEncipheredLabel;
  std::string_view MsgWarnEncipherStart;
  std::string_view MsgWarnEncipherEnd;
  std::string_view MsgWarnDecipher;
  std::string_view MsgWarnNoConfirm;
  std::string_view MsgMenuHeading;
  std::string_view MsgMenuRule;
  std::string_view MsgItem1Key;
  std::string_view MsgItem2Key;
  std::string_view MsgItem3Key;
  std::string_view MsgItem4Key;
  std::string_view MsgItem5Key;
  std::string_view MsgItem0Key;
  std::string_view MsgItemDots;
  std::string_view MsgItem1;
  std::string_view MsgItem2;
  std::string_view MsgItem3;
  std::string_view MsgItem4;
  std::string_view MsgItem5;
  std::string_view MsgItem0;
  std::string_view MsgChoicePrompt;
  std::string_view MsgOldName;
  std::string_view MsgNewName;
  std::string_view MsgPassword;
  std::string_view MsgEncHead;
  std::string_view MsgEncTarget;
  std::string_view MsgHiSecQuestion;
  std::string_view MsgEncWorking;
  std::string_view MsgEncOpenError;
  std::string_view MsgDecHead;
  std::string_view MsgDecWorking;
  std::string_view MsgDecSourceError;
  std::string_view MsgEnvWarning;
  std::string_view MsgEnvLabelFile;
  std::string_view MsgEnvLabelOwn;
  std::string_view MsgAbortOrContinue;
  std::string_view MsgBlankLine;
  std::string_view MsgNotContainer;
  std::string_view MsgDecTargetError;
  std::string_view MsgWrongPassword;
  std::string_view MsgAltered;
  std::string_view MsgDecDone;
  std::string_view MsgPressKey;
  std::string_view MsgViewerMissing;
  std::string_view MsgViewHead;
  std::string_view MsgViewShortcut1;
  std::string_view MsgViewShortcut2;
  std::string_view MsgViewShortcut3;
  std::string_view MsgViewHint1;
  std::string_view MsgViewHint2;
  std::string_view MsgViewPrompt;
  std::string_view MsgFileMissing;
  // Refusals and failures after a file is open.
  std::string_view MsgSameFile;         // source and target are one file
  std::string_view MsgFileError;        // a read or write failed after opening
  std::string_view MsgTruncated;        // the container ends inside its header or trailer
  std::string_view MsgBadStoredName;    // the stored name would leave the directory
  std::string_view MsgPasswordRefused;  // the key schedule cannot take the password
};

extern const MessageSet kGermanMessages;
extern const MessageSet kEnglishMessages;

}  // namespace kelvo
