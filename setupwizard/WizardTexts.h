/*
 * Keeps the wizard's wording in constants that are looked up by position as well as by name.
 * kTitles follows the numbers of the Page enum, so entries 0 to 11 belong to W0 to W11, and
 * inserting a title would shift every later page. In the radio groups the caption takes index 0,
 * so answer n in WizardAnswers is the text at index n + 1. Several texts quote button captions or
 * the important folder's name literally, and those copies have to be changed by hand together with
 * the constants.
 */
#pragma once
// The wizard's fixed texts: page titles, page texts, captions and messages,
// as the wizard shows them. "\r\n" breaks a line.

inline constexpr wchar_t kApplicationTitle[] = L"カルモア 設定ウィザード";

// Title and subtitle of each page, joined by "/"; entry 12 is page W9's other header.
inline constexpr const wchar_t* kTitles[] = {
    L"「カルモア」設定ウィザードの開始/バックアップの設定をおこないます。",
    L"アウトルックエクスプレスの設定/バックアップ対象にする項目を選択してください。",
    L"メールフォルダの指定/バックアップ対象にするメールのフォルダを選択してください。",
    L"インターネットエクスプローラの設定/バックアップ対象にする項目を選択してください。",
    L"マイドキュメント、指定フォルダの設定/バックアップ対象にする項目を選択してください。",
    L"マイドキュメント、フォルダの指定/バックアップ対象にするフォルダを選択してください。",
    L"コンピュータの分析/ ",
    L"マイドキュメント容量不足/マイドキュメントのすべてのファイルをバックアップできません。",
    L"「カルモア重要」サブフォルダの作成/「カルモア重要」サブフォルダを作成しました。",
    L"選択メール容量不足/指定したサブフォルダのメールをバックアップできません。",
    L"マイドキュメント容量不足/指定されたサブフォルダのファイルをバックアップできません。",
    L"設定の確認/「カルモア」の設定画面を表示します。",
    L"必須メール容量不足/「受信トレイ、送信済みアイテムのすべてをバックアップできません。",
};

// Page texts.
inline constexpr wchar_t kStartText[] = L"これよりバックアップの設定を案内するウィザードを開始します。\r\n\r\n実行する方法を選択して、「次へ」をクリックしてください。";
inline constexpr wchar_t kMailSetupHeading[] = L"アウトルックエクスプレスの設定";
// Quotes the caption in kReGetCaption; change both together.
inline constexpr wchar_t kMailFolderText[] = L"バックアップの対象とするフォルダにチェックをつけてください。\r\nOutlook Express上で作成したフォルダが表示されていないときは、「最新を取得する」ボタンをクリックしてください。";
// kMailFolderText word for word, then a blank line and the sentence of kMailShortReminder. An edit
// to either of those has to be repeated here.
inline constexpr wchar_t kMailFolderImportantText[] = L"バックアップの対象とするフォルダにチェックをつけてください。\r\nOutlook Express上で作成したフォルダが表示されていないときは、「最新を取得する」ボタンをクリックしてください。\r\n\r\n(OutlookExpressを起動して「カルモア重要」フォルダを作成し、重要なメールを移動するのを忘れないでください。)";
inline constexpr wchar_t kBrowserHeading[] = L"インターネットエクスプレスの設定";
inline constexpr wchar_t kFolderHeading[] = L"「指定フォルダの設定」を「バックアップ対象にする項目を選択してください。」 ";
inline constexpr wchar_t kFolderTreeText[] = L"バックアップの対象とするフォルダにチェックをつけてください。\r\nフォルダを追加するには「追加」ボタンをクリックして、表示されたウィンドウでフォルダを選択してください。\r\n作成したフォルダが表示されていないときは、「最新を取得する」ボタンをクリックしてください。\r\nフォルダを対象から外す場合は、フォルダを選択して「削除」ボタンを押してください。";
// The counterpart of kMailShortRemark for files: it tells a user who already chose only the
// important folder to move files back out of it.
inline constexpr wchar_t kFolderImportantRemark[] = L" 「カルモア重要」フォルダのみを指定しているのにこの画面が表示される場合は、「カルモア重要」フォルダ内のファイルを元の場所に移動して、ファイルの数を減らしてください。";
inline constexpr wchar_t kAnalysisText[] = L"ただいま、コンピュータの利用状況を分析して、推奨する設定を検討しています。\r\n\r\nしばらくお待ちください。 ";
inline constexpr wchar_t kAnalysisRunning[] = L"実行しています。";
inline constexpr wchar_t kMyDocShortText[] = L"指定されたサブフォルダのfファイルをバックアップするには容量が不足しています。\r\nもう一度、設定画面を表示しますので、バックアップ対象のサブフォルダを減らしてください。\r\n重要なファイルだけをそこに移動してください。";
// For the case where the inbox and sent items as a whole do not fit, the subject of kTitles entry
// 12. It sends the user to create the important folders first.
inline constexpr wchar_t kMailShortTextA[] = L"現在のバックアップ容量では、受信トレイ、送信済みアイテムのすべてをバックアップすることができません。\r\nOutlookExpressを起動して、「受信トレイ」と「送信済みアイテム」の中に「カルモア重要」フォルダを作成し、重要なメールだけをそこに移動してください。\r\nこのフォルダ内のメールのみバックアップされます。\r\n他のサブフォルダを指定することもできます。\r\nこのウィザードの次の画面でそのフォルダにチェックをつけることを忘れないでください。";
// For the case where the chosen subfolders do not fit, the subject of kTitles entry 9. Its last
// sentence is also kept separately as kMailShortRemark, so the two should stay in step.
inline constexpr wchar_t kMailShortTextB[] = L"指定されたサブフォルダのメールをバックアップするには容量が不足しています。\r\n\r\nもう一度、設定画面を表示しますので、バックアップ対象のサブフォルダを減らしてください。\r\n「カルモア重要」フォルダをまだ作成していない場合は、OutlookExpressを起動して、\r\n「受信トレイ」と「送信済みアイテム」の中に「カルモア重要」フォルダを作成し、重要なメールだけをそこに移動してください。\r\n「カルモア重要」フォルダのみを指定しているのにこの画面が表示される場合は、「カルモア重要」フォルダ内のメールを元の場所に移動して、メールの数を減らしてください。";
inline constexpr wchar_t kMailShortRemark[] = L"「カルモア重要」フォルダのみを指定しているのにこの画面が表示される場合は、「カルモア重要」フォルダ内のメールを元の場所に移動して、メールの数を減らしてください";
inline constexpr wchar_t kMailShortReminder[] = L"(OutlookExpressを起動して「カルモア重要」フォルダを作成し、重要なメールを移動するのを忘れないでください。)";
inline constexpr wchar_t kFinishText[] = L"以上で標準的な設定が完了しました。\r\n設定内容を変更したい場合は、設定画面で変更してから「OK」をクリックしてください。\r\nウィザードを完了するには「完了」クリックします。";

// Buttons of the pages (the frame's are WizardFrame's).
inline constexpr wchar_t kOutlookExecCaption[] = L"OutlookExpressを起動する";
// Quoted inside kMailFolderText and kMailFolderImportantText, where users are told to click it.
inline constexpr wchar_t kReGetCaption[] = L"最新を取得する";
inline constexpr wchar_t kReloadCaption[] = L"最新取得";
inline constexpr wchar_t kAddCaption[] = L"登録";
// kFolderTreeText names this button as the way to take a selected folder out of the backup.
inline constexpr wchar_t kDeleteCaption[] = L"削除";

// Status texts of the folder search and the usage analysis.
inline constexpr wchar_t kSearchStarted[] = L"検索を開始しました。";
inline constexpr wchar_t kSearchDone[] = L"検索しました。";
// Starts with a particle, so it reads properly only after a name: "受信トレイ" gives "受信トレイの容量を算出".
inline constexpr wchar_t kMeasureSuffix[] = L"の容量を算出";
// Ends in a colon and a space; the size is meant to follow directly.
inline constexpr wchar_t kSelSizePrefix[] = L"選択容量 : ";
inline constexpr wchar_t kPossibleStatus[] = L"バックアップ可能容量の算出";
// Same form as kSelSizePrefix, for the capacity available instead of the amount selected.
inline constexpr wchar_t kPossiblePrefix[] = L"バックアップ可能容量 : ";
inline constexpr wchar_t kMeasuredStatus[] = L"容量を算出しました。";

// Messages and dialogs.
inline constexpr wchar_t kDestinationCaption[] = L"バックアップフォルダを指定してください。";
// Announces that the wizard ends, so it suits only a path that really stops the run, not one that
// lets the user choose again.
inline constexpr wchar_t kNoDestination[] = L"バックアップフォルダが指定されていません。\r\nウィザードを継続実行できません。\r\n終了します。";
// Spells out the name held in kImportantFolder; renaming that folder means editing this message
// and the page texts too.
inline constexpr wchar_t kImportantMailMissing[] = L"「カルモア重要」フォルダが見つかりません。\r\nOutlookExpressを起動して「カルモア重要」フォルダを作成してください。";
inline constexpr wchar_t kCautionHeading[] = L"ご注意";
// The line breaks are placed by hand, even inside the closing word, so new wording needs its
// breaks placed again.
inline constexpr wchar_t kUserDicText[] = L"現在使用されている かな漢字変換プログラムは、Windows標準のIMEではありません。\r\nユーザー辞書は自動バックアップされません。\r\n\r\n異なる かな漢字変換プログラムのユーザー辞書をバックアップしたい場合は、\r\nユーザー辞書を「指定ファイル」または、「指定フォルダ」で直接指定してく\r\nださい。";
inline constexpr wchar_t kConfirmText[] = L"次の設定画面でバックアップされる内容を必ず確認してください。\r\n\r\n特に、メール、マイドキュメントのフォルダ指定が適切かどうかを確認してください。\r\n\r\nマイドキュメント以外に重要データを保存している場合は、そのフォルダを指定することを\r\n忘れないでください。\r\n\r\nバックアップ対象になっているものはチェックが付いています。\r\n付いていないものをバックアップされませんのでご注意ください。";
inline constexpr wchar_t kConfirmRemark[] = L"※不十分な設定が原因でバックアップされていない場合も、当社は責任を負いかねますのでご注意ください。";
inline constexpr wchar_t kNoBackupCaption[] = L"バックアップ容量が足りません";
// Ends in a question that the next three captions answer: change the settings, try to fit in what
// is possible, or stop the wizard.
inline constexpr wchar_t kNoBackupText[] = L"バックアップ先の容量が本プログラムの規定容量に不足しています。\r\nどのようにしますか？";
inline constexpr wchar_t kNoBackupReview[] = L"バックアップ先の内容を確認して設定をやり直す";
inline constexpr wchar_t kNoBackupTry[] = L"極力データを入れるように試みる(推奨できません)";
inline constexpr wchar_t kNoBackupStop[] = L"ウィザード中止";

// The folder, in My Documents and in the mail store, that holds only what matters.
inline constexpr wchar_t kImportantFolder[] = L"カルモア重要";

// The radio groups: caption, then the items, item 0 first.
inline constexpr const wchar_t* kSelectGroup[] = {L"設定方法", L"新規で自動で設定を進める", L"現在の指定を利用して自動で設定を進める", L"新規で選択しながら設定を進める", L"現在の指定を利用して選択しながら設定を進める"};
// "Yes" has to stay first in this and the other yes/no groups: answer 0 is what WriteItemTree
// stores as a checked node and what YesNo returns for one.
inline constexpr const wchar_t* kAddressBookGroup[] = {L"アドレス帳をバックアップしますか？", L"はい", L"いいえ"};
inline constexpr const wchar_t* kAccountGroup[] = {L"アカウントをバックアップしますか？", L"はい", L"いいえ"};
inline constexpr const wchar_t* kRulesGroup[] = {L"ルールをバックアップしますか？", L"はい", L"いいえ"};
// The order is fixed by code: SaveWizardSettings writes the all-folders flag for answer 0 and
// unchecks every mail folder for answer 2, the last text here.
inline constexpr const wchar_t* kMessageGroup[] = {L"メッセージをバックアップしますか？", L"すべてのメッセージをバックアップする", L"バックアップするフォルダを選択する", L"すべてのメッセージをバックアップしない"};
inline constexpr const wchar_t* kFavoritesGroup[] = {L"お気に入りをバックアップしますか？", L"はい", L"いいえ"};
inline constexpr const wchar_t* kHistoryGroup[] = {L"履歴をバックアップしますか？", L"はい", L"いいえ"};
inline constexpr const wchar_t* kCookieGroup[] = {L"クッキーをバックアップしますか？", L"はい", L"いいえ"};
// Same order as kMessageGroup, matching the 0, 1 or 2 that LoadCurrentAnswers derives from the
// stored folder count.
inline constexpr const wchar_t* kMyDocGroup[] = {L"マイドキュメントをバックアップしますか？", L"すべてのマイドキュメント内のファイルをバックアップする", L"バックアップするフォルダを選択する", L"すべてのファイルをバックアップしない"};
// Here "yes" is answer 0 as well, but a new setup starts at answer 1, the last text.
inline constexpr const wchar_t* kFolderGroup[] = {L"その他のドライブやフォルダをバックアップしますか？", L"はい", L"いいえ"};
inline constexpr const wchar_t* kSelMyDocGroup[] = {L"選択してください", L"「カルモア重要」サブフォルダを作成し、重要なファイルのみバックアップできるようにします。", L"すべてのマイドキュメント内のファイルをバックアップしません。"};
// Answer 0 speaks of choosing subfolders, where kSelMyDocGroup's answer 0 speaks of creating the
// important one; answer 1 drops the whole area in both.
inline constexpr const wchar_t* kSelMailGroup[] = {L"選択してください", L"バックアップ対象にするサブフォルダを指定します。", L"すべてのメールをバックアップしません。"};
inline constexpr const wchar_t* kMainExecGroup[] = {L"実行の選択", L"「カルモア！」をすぐに起動します。", L"今は実行しません。"};
