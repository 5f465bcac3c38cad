#include "DeletionTexts.h"

#include "sync/SyncReview.h"

namespace halvo::shell {

std::string deleteButtonTitle(bool english) { return english ? "Delete…" : "删除…"; }

std::string deletionAlertTitle(const std::string &recordTitle, bool english)
{
    return english ? "Delete “" + recordTitle + "”?" : "删除“" + recordTitle + "”？";
}

std::string deletionMessage(const std::map<std::string, std::int64_t> &counts, bool english)
{
    std::string pieces;
    for (const auto &[kind, count] : counts) { // std::map keeps the keys ascending
        if (!pieces.empty())
            pieces += english ? ", " : "、";
        pieces += std::to_string(count) + " " + SyncReview::kindName(kind, english);
    }
    if (english)
        return "Will delete: " + pieces
            + "\n\nDeletion syncs to other devices with the project. Use Undo structure change "
              "during this app session to restore it. Linked original files will not be deleted.";
    return "将删除：" + pieces
        + "\n\n删除会随项目同步到其他设备。本次打开软件期间可用「撤销结构修改」恢复；关联的原始文件不会被删除。";
}

std::string deleteRecordIdentifier(const std::string &uuidText) { return "delete-record-" + uuidText; }

} // namespace halvo::shell
