<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ActivityRules</name>
    <message>
        <source>安静</source>
        <translation>at rest</translation>
    </message>
    <message>
        <source>軽い作業</source>
        <translation>light</translation>
    </message>
    <message>
        <source>中程度</source>
        <translation>moderate</translation>
    </message>
    <message>
        <source>作業（%1・%2）</source>
        <translation>Work (%1, %2)</translation>
    </message>
    <message>
        <source>暑さに慣れている</source>
        <translation>used to heat</translation>
    </message>
    <message>
        <source>暑さに不慣れ</source>
        <translation>not used to heat</translation>
    </message>
    <message>
        <source>危険は少ないが、激しい運動や重労働では起こりうる。</source>
        <translation>Little danger, but it can happen in hard exercise or heavy labour.</translation>
    </message>
    <message>
        <source>運動や激しい作業のときは、定期的に十分な休息を。</source>
        <translation>In exercise or hard work, rest fully at regular times.</translation>
    </message>
    <message>
        <source>外出時は炎天下を避け、室内では室温の上昇に注意を。</source>
        <translation>Out of doors keep out of the blazing sun; indoors watch the room temperature rise.</translation>
    </message>
    <message>
        <source>高齢者は安静にしていても危険が大きい。外出はなるべく避け、涼しい室内へ。</source>
        <translation>Older people are in great danger even at rest. Stay in as far as you can, in a cool room.</translation>
    </message>
    <message>
        <source>高齢の家族は家の中でも危険です。涼しい部屋でエアコンを止めずに過ごせているか確かめて。</source>
        <translation> Older family members are in danger at home too: check that they stay in a cool room with the air conditioner on.</translation>
    </message>
    <message>
        <source>ほぼ安全（適宜水分補給）：危険は小さいが、水分・塩分は適宜とる。</source>
        <translation>Almost safe (drink as needed): little danger, but take water and salt as needed.</translation>
    </message>
    <message>
        <source>注意（積極的に水分補給）：兆候に気をつけ、運動の合間に水分・塩分を積極的に。</source>
        <translation>Caution (drink actively): watch for the signs, and take water and salt between the exercise.</translation>
    </message>
    <message>
        <source>警戒（積極的に休憩）：積極的に休憩し、水分・塩分を補給。激しい運動は30分おきくらいに休憩を。</source>
        <translation>Warning (rest actively): rest often and take water and salt; in hard exercise rest about every 30 minutes.</translation>
    </message>
    <message>
        <source>厳重警戒（激しい運動は中止）：持久走など体温が上がる運動は避け、10〜20分おきに休憩と水分・塩分を。暑さに弱い人は軽くするか中止。</source>
        <translation>Severe warning (stop hard exercise): avoid exercise that raises the body temperature, like long runs; rest and take water and salt every 10 to 20 minutes. Those weak in the heat should ease off or stop.</translation>
    </message>
    <message>
        <source>運動は原則中止：特別の場合以外は運動を中止。子どもは特に中止を。</source>
        <translation>Stop exercise as a rule: stop unless it is a special case, children above all.</translation>
    </message>
    <message>
        <source>運動</source>
        <translation>Sport</translation>
    </message>
    <message>
        <source>日常生活</source>
        <translation>Daily life</translation>
    </message>
    <message>
        <source>%1の基準値 %2。</source>
        <translation>%1: reference value %2.</translation>
    </message>
    <message>
        <source>%1の基準値 %2 を %3 超えています</source>
        <translation>%3 above the reference value %2 of %1</translation>
    </message>
    <message>
        <source>%1の基準値 %2 に達しています</source>
        <translation>At the reference value %2 of %1</translation>
    </message>
    <message>
        <source>%1の基準値 %2 まであと %3</source>
        <translation>%3 below the reference value %2 of %1</translation>
    </message>
    <message>
        <source>本日は「WBGT 28 以上が 1 時間以上」の見込み：事業者に熱中症対策（報告の体制、重篤化を防ぐ手順、その周知）が義務づけられる条件です（2025年6月1日から）。</source>
        <translation>Today WBGT 28 or above is expected for an hour or more: the condition under which employers must have heat-stroke measures (a way to report, steps to keep it from getting worse, and telling everyone of them), since 1 June 2025.</translation>
    </message>
    <message>
        <source>過去7日で暑さ指数%1以上の日はありません。</source>
        <translation>No day of the past seven reached a heat-stress index of %1.</translation>
    </message>
    <message>
        <source>過去7日で暑さ指数%1以上は%2日だけ。</source>
        <translation>Only %2 of the past seven days reached a heat-stress index of %1.</translation>
    </message>
    <message>
        <source>最高の暑さ指数 %1 は前の3日の平均 %2 より %3 高い。</source>
        <translation>The highest heat-stress index, %1, is %3 above the mean of the three days before, %2.</translation>
    </message>
    <message>
        <source>暑熱順化ができていない体に急な暑さです。</source>
        <translation> Sudden heat for a body not yet used to it.</translation>
    </message>
    <message>
        <source>暑くなり始めの数日は運動を軽く短くし、体を慣らして。</source>
        <translation> In the first days of the heat keep exercise light and short, and let the body get used to it.</translation>
    </message>
    <message>
        <source>基準値 %1 を %2 超過</source>
        <translation>%2 over the limit %1</translation>
    </message>
    <message>
        <source>基準値 %1 に到達</source>
        <translation>at the limit %1</translation>
    </message>
    <message>
        <source>基準値 %1 まで %2</source>
        <translation>%2 under the limit %1</translation>
    </message>
</context>
<context>
    <name>AmedasSource</name>
    <message>
        <source>気象庁の最新時刻が不自然です</source>
        <translation>The Meteorological Agency&apos;s latest time is implausible</translation>
    </message>
</context>
<context>
    <name>Announcer</name>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>HeatNews</name>
    <message>
        <source>本日</source>
        <translation>today</translation>
    </message>
    <message>
        <source>明日</source>
        <translation>tomorrow</translation>
    </message>
    <message>
        <source>%1の最高 %2%3。</source>
        <translation>Highest %1: %2%3. </translation>
    </message>
    <message>
        <source>（予報）</source>
        <translation> (forecast)</translation>
    </message>
    <message>
        <source>暑さに慣れていない体に急な暑さ（%1）</source>
        <translation>Sudden heat for a body not used to it (%1)</translation>
    </message>
    <message>
        <source>急な暑さ %1</source>
        <translation>Sudden heat %1</translation>
    </message>
    <message>
        <source>今夜も暑さ指数25以上の予報。エアコンを止めずに、寝る前と起きた後に水分を</source>
        <translation>Tonight too the heat-stress index is forecast at 25 or above. Keep the air conditioner on, and drink before going to bed and after getting up</translation>
    </message>
    <message>
        <source>今夜も暑さ指数25以上の予報</source>
        <translation>Tonight too forecast at 25 or above</translation>
    </message>
    <message>
        <source>今夜も暑い %1</source>
        <translation>Hot night %1</translation>
    </message>
    <message>
        <source>昨夜は熱帯夜：今日は特に注意</source>
        <translation>A tropical night last night: take extra care today</translation>
    </message>
    <message>
        <source>昨夜は熱帯夜でした（最低気温 %1 ℃）。今日は特に水分・塩分と休憩を。</source>
        <translation>Last night was a tropical night (lowest %1 °C). Today above all, take water, salt and rest.</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>&lt;h3&gt;不快指数表示システム（Sultrix）&lt;/h3&gt;&lt;p&gt;バージョン %1&lt;/p&gt;&lt;h4&gt;データ&lt;/h4&gt;&lt;p&gt;観測値：気象庁のアメダス観測データ。出典：気象庁ホームページ（気象庁ホームページ利用規約に従って利用しています）。&lt;/p&gt;&lt;p&gt;暑さ指数・熱中症警戒アラート：環境省熱中症予防情報サイト。出典：環境省熱中症予防情報サイト。予報と実況推定値はこのプログラムが加工して表示しています。&lt;/p&gt;&lt;p&gt;市区町村の名前・読み・役所の位置：code4fukui/localgovjp（CC0 1.0、国土地理院の地図と地方公共団体情報システム機構の資料から作成）。地点の検索で近くの観測所を示すのに使っています。&lt;/p&gt;&lt;p&gt;表示は目安です。熱中症の予防には、周りの状況と体調にも気を配ってください。&lt;/p&gt;&lt;h4&gt;ライセンス&lt;/h4&gt;&lt;p&gt;このプログラムは Qt 6（LGPL v3）、SimpleIni（MIT ライセンス）を使っています。データの利用条件は上の各出典の利用規約に従います。&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Discomfort Index Monitor (Sultrix)&lt;/h3&gt;&lt;p&gt;Version %1&lt;/p&gt;&lt;h4&gt;Data&lt;/h4&gt;&lt;p&gt;Observations: the Japan Meteorological Agency&apos;s AMeDAS observations. Source: Japan Meteorological Agency website (used under its terms of use).&lt;/p&gt;&lt;p&gt;Heat-stress index and Heat Stroke Alerts: the Ministry of the Environment heat illness prevention site. Source: Ministry of the Environment heat illness prevention site. This program processes the forecasts and estimates it shows.&lt;/p&gt;&lt;p&gt;Names, readings and office positions of municipalities: code4fukui/localgovjp (CC0 1.0, made from the Geospatial Information Authority&apos;s maps and J-LIS data). Used to offer the stations near a place in the search.&lt;/p&gt;&lt;p&gt;What it shows is a guide. To prevent heat stroke, mind your surroundings and how you feel too.&lt;/p&gt;&lt;h4&gt;Licences&lt;/h4&gt;&lt;p&gt;This program uses Qt 6 (LGPL v3) and SimpleIni (MIT licence). The data are used under the terms of each source above.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;不快指数&lt;/h3&gt;&lt;p&gt;気温と湿度から求める蒸し暑さの目安です（0.81×気温＋0.01×湿度×(0.99×気温−14.3)＋46.3）。75 以上で「やや暑い」、80 以上で「暑くて汗が出る」、85 以上で「暑くてたまらない」。表の本日・前日の列に、気象庁のアメダスの毎正時の値から計算して色と棒で示します。&lt;/p&gt;&lt;h3&gt;暑さ指数（WBGT）&lt;/h3&gt;&lt;p&gt;気温・湿度・日射などから求める熱中症の危険度の目安で、環境省が4月下旬から10月下旬まで公開します。21 以上「注意」、25 以上「警戒」、28 以上「厳重警戒」、31 以上「危険」。警戒以上では、表の上に危険度が、トレイのアイコンに暑さ指数が出ます。熱中症警戒アラート・特別警戒アラートが出ている地域では、表の上に帯で示し、通知します。&lt;/p&gt;&lt;h3&gt;表の見方&lt;/h3&gt;&lt;p&gt;1行が1時間です。「予」の付いた暑さ指数は予報です。行にマウスを置くと、その時刻の両日の気温・湿度・指数が出ます。見出しの行にマウスを置くと色の説明が出ます。キーボードでは矢印キーで升目を移り、Enter でその時刻の詳しい値が出ます。&lt;/p&gt;&lt;h3&gt;キー操作&lt;/h3&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;F5&lt;/b&gt;&#x3000;今すぐ更新（ふだんは1分ごとに更新）&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+P&lt;/b&gt;&#x3000;ポイント設定（観測点を選ぶ）&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+,&lt;/b&gt;&#x3000;設定（通知、トレイ、ログイン時の起動、データの取得先）&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;矢印・PageUp・PageDown・Home・End&lt;/b&gt;&#x3000;表の升目を移る&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Enter&lt;/b&gt;&#x3000;選んだ時刻の詳しい値&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+I&lt;/b&gt;&#x3000;状態の説明（表の上下の各行の意味と詳しい内容）&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+G&lt;/b&gt;&#x3000;一週間の推移（過去7日・今日・予報の2日のグラフと表）&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;F1&lt;/b&gt;&#x3000;この使い方&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+Q&lt;/b&gt;&#x3000;終了&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;メニューキー&lt;/b&gt;&#x3000;メニューを開く（右クリックでも）&lt;/p&gt;&lt;p&gt;ウィンドウを閉じても、トレイがあればトレイで動き続けます（設定で変えられます）。終了はトレイのメニューの「終了」か Ctrl+Q です。&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Discomfort index&lt;/h3&gt;&lt;p&gt;How muggy it is, from temperature and humidity (0.81×T + 0.01×H×(0.99×T − 14.3) + 46.3). From 75 it is “Slightly hot”, from 80 “Hot and sweaty”, from 85 “Unbearably hot”. The Today and Yesterday columns show it, with colours and bars, from the Meteorological Agency&apos;s hourly AMeDAS values.&lt;/p&gt;&lt;h3&gt;Heat-stress index (WBGT)&lt;/h3&gt;&lt;p&gt;How dangerous the heat is for heat stroke, from temperature, humidity, sunshine and more, published by the Ministry of the Environment from late April to late October. From 21 “Caution”, from 25 “Warning”, from 28 “Severe Warning”, from 31 “Danger”. From Warning up, the level stands above the table and the tray icon shows the index. Where a Heat Stroke Alert or a Special Heat Stroke Alert is in force, a band above the table says so, and it is notified.&lt;/p&gt;&lt;h3&gt;Reading the table&lt;/h3&gt;&lt;p&gt;One row is one hour. A heat-stress value marked F is a forecast. Rest the mouse on a row for both days&apos; temperature, humidity and indexes at that hour, on the headings for the colours. With the keyboard, the arrow keys move from cell to cell and Enter gives that hour in detail.&lt;/p&gt;&lt;h3&gt;Keys&lt;/h3&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;F5&lt;/b&gt;  Refresh now (otherwise every minute)&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+P&lt;/b&gt;  Pick the station&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+,&lt;/b&gt;  Settings (notifications, tray, start at login, where the data comes from)&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Arrows, PageUp, PageDown, Home, End&lt;/b&gt;  Move in the table&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Enter&lt;/b&gt;  The chosen hour in detail&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+I&lt;/b&gt;  What the lines above and below the table say, in full&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+G&lt;/b&gt;  The week (a chart and a table of the past seven days, today and the two forecast days)&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;F1&lt;/b&gt;  This help&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Ctrl+Q&lt;/b&gt;  Quit&lt;/p&gt;&lt;p style=&apos;margin:2px 0&apos;&gt;&lt;b&gt;Menu key&lt;/b&gt;  Open the menu (or right-click)&lt;/p&gt;&lt;p&gt;Closed, the window keeps running in the tray where there is one (the settings change that). To quit, choose Quit in the tray&apos;s menu or press Ctrl+Q.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>応答が大きすぎます（%1 バイトを超えています）</source>
        <translation>Response body larger than %1 bytes</translation>
    </message>
    <message>
        <source>送れませんでした：%1 への接続が %2 ms 空きませんでした（前の要求の応答がまだです）</source>
        <translation>Not sent: no connection to %1 was free for %2 ms (earlier requests still unanswered)</translation>
    </message>
    <message>
        <source>時間切れ：サーバーから %1 ms 何も届きませんでした</source>
        <translation>Timeout: the server sent nothing for %1 ms</translation>
    </message>
    <message>
        <source>時間切れ：応答に %1 ms より長くかかりました</source>
        <translation>Timeout: the answer took longer than %1 ms</translation>
    </message>
    <message>
        <source>アドレスの形が正しくありません：%1</source>
        <translation>Malformed address: %1</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PointSearch</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>アドレスが空です</source>
        <translation>The address is empty</translation>
    </message>
    <message>
        <source>空白を含めないでください</source>
        <translation>Leave out spaces</translation>
    </message>
    <message>
        <source>http:// か https:// で始まるアドレスにしてください</source>
        <translation>Use an address beginning with http:// or https://</translation>
    </message>
    <message>
        <source>ポート番号は 1 から 65535 の数にしてください</source>
        <translation>The port must be a number from 1 to 65535</translation>
    </message>
    <message>
        <source>ホスト名がありません</source>
        <translation>There is no host name</translation>
    </message>
    <message>
        <source>アドレスに使えない文字があります</source>
        <translation>The address has characters an address cannot hold</translation>
    </message>
    <message>
        <source># から後（フラグメント）は使えません</source>
        <translation>Nothing from # on (a fragment) can be used</translation>
    </message>
    <message>
        <source>パスに .. を含めないでください</source>
        <translation>Leave .. out of the path</translation>
    </message>
    <message>
        <source>末尾を / にしてください</source>
        <translation>End it with /</translation>
    </message>
    <message>
        <source>本日のページ</source>
        <translation>today&apos;s page</translation>
    </message>
    <message>
        <source>前日のページ</source>
        <translation>yesterday&apos;s page</translation>
    </message>
    <message>
        <source>観測サービス</source>
        <translation>observation service</translation>
    </message>
    <message>
        <source>%1のアドレス「%2」: %3</source>
        <translation>The %1 address &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>暑さ指数のアドレス「%1」: %2</source>
        <translation>The heat-stress index address &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>パスに . だけの区切りを含めないでください</source>
        <translation>Leave out path segments that are only .</translation>
    </message>
</context>
<context>
    <name>TCore</name>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>・</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>TDesktopNotifier</name>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
</context>
<context>
    <name>TDisComf</name>
    <message>
        <source>寒い</source>
        <translation>Cold</translation>
    </message>
    <message>
        <source>肌寒い</source>
        <translation>Chilly</translation>
    </message>
    <message>
        <source>何も感じない</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>快い</source>
        <translation>Comfortable</translation>
    </message>
    <message>
        <source>暑くない</source>
        <translation>Not hot</translation>
    </message>
    <message>
        <source>やや暑い</source>
        <translation>Slightly hot</translation>
    </message>
    <message>
        <source>暑くて汗が出る</source>
        <translation>Hot and sweaty</translation>
    </message>
    <message>
        <source>暑くてたまらない</source>
        <translation>Unbearably hot</translation>
    </message>
</context>
<context>
    <name>TDlgSelectPoint</name>
    <message>
        <source>ポイント設定</source>
        <translation>Choose the station</translation>
    </message>
    <message>
        <source>地点名・よみ・ローマ字・都道府県・市区町村で探す（例：なは、tokyo）</source>
        <translation>Search by station, reading, romaji, prefecture or municipality (e.g. naha, tokyo)</translation>
    </message>
    <message>
        <source>地点を探す</source>
        <translation>Search for a station</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>地域</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>行政区</source>
        <translation>Prefecture</translation>
    </message>
    <message>
        <source>ポイント</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>見つかった地点</source>
        <translation>Stations found</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>見つかりません。
別の書き方（ひらがな・ローマ字）、都道府県名、近くの市区町村名でも探せます</source>
        <translation>Nothing found.
Try another spelling (hiragana, romaji), a prefecture or a nearby municipality</translation>
    </message>
    <message>
        <source>%1 → %2%3&#x3000;%4</source>
        <translation>%1 → %2%3   %4</translation>
    </message>
    <message>
        <source>%1%2&#x3000;%3</source>
        <translation>%1%2   %3</translation>
    </message>
</context>
<context>
    <name>TDlgSettings</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>通知</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>表示と起動</source>
        <translation>Display and start</translation>
    </message>
    <message>
        <source>暑さ指数（環境省）を表示する(&amp;W)</source>
        <translation>Sho&amp;w the heat-stress index (Ministry of the Environment)</translation>
    </message>
    <message>
        <source>暑さ指数が警戒以上なら暑さ指数、それ以外は不快指数</source>
        <translation>The heat-stress index from Warning up, else the discomfort index</translation>
    </message>
    <message>
        <source>いつも不快指数</source>
        <translation>Always the discomfort index</translation>
    </message>
    <message>
        <source>トレイのアイコン(&amp;I)</source>
        <translation>Tray &amp;icon</translation>
    </message>
    <message>
        <source>ウィンドウを閉じてもトレイで動き続ける(&amp;C)</source>
        <translation>Keep running in the tray when the window is &amp;closed</translation>
    </message>
    <message>
        <source>ログイン時に起動する(&amp;L)</source>
        <translation>Start at &amp;login</translation>
    </message>
    <message>
        <source>詳細設定(&amp;D)</source>
        <translation>A&amp;dvanced</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>通知しない</source>
        <translation>Never notify</translation>
    </message>
    <message>
        <source>%1（%2以上）から</source>
        <translation>From %1 (%2 and above)</translation>
    </message>
    <message>
        <source>不快指数(&amp;F)</source>
        <translation>Discom&amp;fort index</translation>
    </message>
    <message>
        <source>暑さ指数(&amp;H)</source>
        <translation>&amp;Heat-stress index</translation>
    </message>
    <message>
        <source>熱中症警戒アラート・特別警戒アラートを通知する(&amp;A)</source>
        <translation>Notify Heat Stroke &amp;Alerts and Special Heat Stroke Alerts</translation>
    </message>
    <message>
        <source>見守る地点（%1か所まで）</source>
        <translation>Watched places (up to %1)</translation>
    </message>
    <message>
        <source>見守る地点</source>
        <translation>Watched places</translation>
    </message>
    <message>
        <source>上へ(&amp;U)</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>下へ(&amp;N)</source>
        <translation>Dow&amp;n</translation>
    </message>
    <message>
        <source>外す(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>追加する地点を探す</source>
        <translation>Search for a place to add</translation>
    </message>
    <message>
        <source>追加する地点を地点名・よみで探す（例：おおさか）</source>
        <translation>Search for a place to add by name or reading (e.g. osaka)</translation>
    </message>
    <message>
        <source>見つかった地点</source>
        <translation>Stations found</translation>
    </message>
    <message>
        <source>%1（%2・%3）</source>
        <translation>%1 (%2, %3)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>データの取得先</source>
        <translation>Where the data comes from</translation>
    </message>
    <message>
        <source>気象庁のアメダス観測サービス</source>
        <translation>The Meteorological Agency&apos;s AMeDAS observation service</translation>
    </message>
    <message>
        <source>旧形式の時別ページ</source>
        <translation>Hourly pages of the old format</translation>
    </message>
    <message>
        <source>観測データ(&amp;O)</source>
        <translation>&amp;Observations</translation>
    </message>
    <message>
        <source>観測サービス(&amp;M)</source>
        <translation>Observation &amp;service</translation>
    </message>
    <message>
        <source>本日のページ(&amp;T)</source>
        <translation>&amp;Today&apos;s page</translation>
    </message>
    <message>
        <source>前日のページ(&amp;Y)</source>
        <translation>&amp;Yesterday&apos;s page</translation>
    </message>
    <message>
        <source>暑さ指数(&amp;E)</source>
        <translation>H&amp;eat-stress index</translation>
    </message>
    <message>
        <source>%1以上から</source>
        <translation>From %1 and above</translation>
    </message>
    <message>
        <source>このアドレスは使えません。
</source>
        <translation>This address cannot be used.
</translation>
    </message>
    <message>
        <source>デスクトップの言語</source>
        <translation>The desktop&apos;s language</translation>
    </message>
    <message>
        <source>言語（次回の起動から）(&amp;G)</source>
        <translation>Lan&amp;guage (from the next start)</translation>
    </message>
    <message>
        <source>%1 を外しました（%2 か所）</source>
        <translation>Removed %1 (%2 left)</translation>
    </message>
    <message>
        <source>%1 を見守る地点に加えました（%2 か所）</source>
        <translation>Added %1 to the watched places (%2 in all)</translation>
    </message>
    <message>
        <source>%1 を %2 番目にしました</source>
        <translation>Moved %1 to place %2</translation>
    </message>
    <message>
        <source>していることの基準から</source>
        <translation>From the limit of what you do</translation>
    </message>
    <message>
        <source>日常生活</source>
        <translation>Daily life</translation>
    </message>
    <message>
        <source>運動・スポーツ</source>
        <translation>Sport</translation>
    </message>
    <message>
        <source>作業・仕事</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>していること(&amp;V)</source>
        <translation>Acti&amp;vity</translation>
    </message>
    <message>
        <source>安静（楽な座位）</source>
        <translation>At rest (sitting at ease)</translation>
    </message>
    <message>
        <source>軽い作業（書く・組み立てなどの手作業、ゆっくり歩く）</source>
        <translation>Light (hand work such as writing or assembly, walking slowly)</translation>
    </message>
    <message>
        <source>中程度（くぎ打ちなど腕を続けて使う作業、ふつうの速さで歩く）</source>
        <translation>Moderate (steady arm work such as hammering nails, walking at a normal pace)</translation>
    </message>
    <message>
        <source>作業の強さ(&amp;K)</source>
        <translation>Wor&amp;k intensity</translation>
    </message>
    <message>
        <source>暑さの中の作業に体が慣れている(&amp;S)</source>
        <translation>U&amp;sed to working in the heat</translation>
    </message>
    <message>
        <source>暑さに慣れていない体に急な暑さを通知する(&amp;B)</source>
        <translation>Tell of sudden heat for a &amp;body not used to it</translation>
    </message>
    <message>
        <source>暑い夜を通知する(&amp;P)</source>
        <translation>Tell of hot nights</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>時刻</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>気温</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>湿度</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>前日</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>本日</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>暑さ指数</source>
        <translation>Heat stress</translation>
    </message>
    <message>
        <source>不快指数（銀：前日）</source>
        <translation>Index (grey bar: yesterday)</translation>
    </message>
    <message>
        <source>体感</source>
        <translation>Feels</translation>
    </message>
    <message>
        <source>不快指数の表</source>
        <translation>Discomfort index table</translation>
    </message>
    <message>
        <source>%1時の詳細</source>
        <translation>Details of %1:00</translation>
    </message>
    <message>
        <source>状態の説明</source>
        <translation>About the status lines</translation>
    </message>
    <message>
        <source>URLからデーター取込</source>
        <translation>Read the data</translation>
    </message>
    <message>
        <source>ポイント設定(&amp;P)</source>
        <translation>&amp;Pick the station</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>今すぐ更新(&amp;R)</source>
        <translation>&amp;Refresh now</translation>
    </message>
    <message>
        <source>色の説明(&amp;L)</source>
        <translation>Colour &amp;legend</translation>
    </message>
    <message>
        <source>設定(&amp;T)…</source>
        <translation>Se&amp;ttings…</translation>
    </message>
    <message>
        <source>使い方(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>状態の説明(&amp;I)</source>
        <translation>About the status l&amp;ines</translation>
    </message>
    <message>
        <source>色の説明</source>
        <translation>Colour legend</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>表示(&amp;S)</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>見守る地点(&amp;W)</source>
        <translation>&amp;Watched places</translation>
    </message>
    <message>
        <source>ログを書けません</source>
        <translation>Cannot write the log</translation>
    </message>
    <message>
        <source>不快指数表示システム</source>
        <translation>Discomfort Index Monitor</translation>
    </message>
    <message>
        <source>終了しますか？</source>
        <translation>Quit?</translation>
    </message>
    <message>
        <source>不快指数表示システム Ver.</source>
        <translation>Discomfort Index Monitor Ver.</translation>
    </message>
    <message>
        <source>一週間の推移(&amp;G)</source>
        <translation>The wee&amp;k</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;不快指数の色と体感&lt;/b&gt;&lt;/p&gt;%1&lt;p&gt;本日の不快指数は色の帯で、前日の不快指数は銀色の帯（上半分）で示します。&lt;br&gt;帯の長さは指数100で列の幅いっぱいです。&lt;/p&gt;&lt;p&gt;&lt;b&gt;暑さ指数（WBGT）の段階&lt;/b&gt;&lt;/p&gt;%2&lt;p&gt;「予」の付いた値は予報です。暑さ指数は4月下旬から10月下旬まで提供されます。&lt;br&gt;出典：環境省熱中症予防情報サイト（https://www.wbgt.env.go.jp/）のデータを加工して作成&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;The discomfort index: colours and how it feels&lt;/b&gt;&lt;/p&gt;%1&lt;p&gt;Today&apos;s index is shown as a coloured bar, yesterday&apos;s as a silver bar (the upper half).&lt;br&gt;A bar fills the column at an index of 100.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Heat-stress index (WBGT) levels&lt;/b&gt;&lt;/p&gt;%2&lt;p&gt;Values marked F are forecasts. The heat-stress index is published from late April to late October.&lt;br&gt;Source: Ministry of the Environment heat illness prevention site (https://www.wbgt.env.go.jp/), processed by this program&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TProgram</name>
    <message>
        <source>地点の一覧を一部読めません</source>
        <translation>Part of the list of points cannot be read</translation>
    </message>
    <message>
        <source>地点の一覧（カタログ）のファイルを読めないため、読めた分だけを使います。

</source>
        <translation>A file of the list of points (the catalogue) cannot be read; what could be read is used.

</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>選択した地点を保存できませんでした。次回の起動では元の地点に戻ります。

</source>
        <translation>The chosen point could not be saved. The next start shows the point before.

</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。次回の起動では元の設定に戻ります。
</source>
        <translation>The settings could not be saved. The next start uses the settings before.
</translation>
    </message>
    <message>
        <source>ログイン時の起動を変えられませんでした。
</source>
        <translation>Starting at login could not be changed.
</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>不快指数表示システムはトレイで動いています</source>
        <translation>Discomfort Index Monitor is running in the tray</translation>
    </message>
    <message>
        <source>通知はこれまでどおり届きます。表示はトレイのアイコンをクリック、終了はトレイのメニューの「終了」か、ウィンドウで Ctrl+Q です。</source>
        <translation>Notifications still come. Click the tray icon to show it; to quit, choose Quit in the tray&apos;s menu or press Ctrl+Q in the window.</translation>
    </message>
    <message>
        <source>。</source>
        <translation>. </translation>
    </message>
</context>
<context>
    <name>TTrayIcon</name>
    <message>
        <source>不快指数表示システム</source>
        <translation>Discomfort Index Monitor</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
</context>
<context>
    <name>TWeekDialog</name>
    <message>
        <source>一週間の推移</source>
        <translation>The week</translation>
    </message>
    <message>
        <source>地点(&amp;P)</source>
        <translation>&amp;Place</translation>
    </message>
    <message>
        <source>一週間の推移のグラフ</source>
        <translation>Chart of the week</translation>
    </message>
    <message>
        <source>同じ内容を下の表で一日ずつ読めます</source>
        <translation>The table below gives the same, one day a row</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>不快指数の最高</source>
        <translation>Top discomfort</translation>
    </message>
    <message>
        <source>暑さ指数の最高</source>
        <translation>Top heat stress</translation>
    </message>
    <message>
        <source>夜の最低気温</source>
        <translation>Night low</translation>
    </message>
    <message>
        <source>一日ずつの表</source>
        <translation>One day a row</translation>
    </message>
    <message>
        <source>不快指数</source>
        <translation>Discomfort</translation>
    </message>
    <message>
        <source>暑さ指数</source>
        <translation>Heat stress</translation>
    </message>
    <message>
        <source>不快指数（観測）</source>
        <translation>Discomfort (observed)</translation>
    </message>
    <message>
        <source>暑さ指数（推計）</source>
        <translation>Heat stress (estimated)</translation>
    </message>
    <message>
        <source>暑さ指数（予報）</source>
        <translation>Heat stress (forecast)</translation>
    </message>
    <message>
        <source>現在</source>
        <translation>Now</translation>
    </message>
</context>
<context>
    <name>TrayModel</name>
    <message>
        <source> 本日はまだ不快指数を計算できる観測（気温と湿度）がありません</source>
        <translation>: no observation (temperature and humidity) to compute the discomfort index from yet today</translation>
    </message>
    <message>
        <source>前日24時</source>
        <translation>24:00 yesterday</translation>
    </message>
    <message>
        <source>%1 %2 不快指数 %3 %4</source>
        <translation>%1 %2 discomfort index %3 %4</translation>
    </message>
    <message>
        <source>（前日 %1）</source>
        <translation> (yesterday %1)</translation>
    </message>
    <message>
        <source>
%1現在</source>
        <translation>
as of %1</translation>
    </message>
    <message>
        <source>前日の同じ時刻は %1（%2）。</source>
        <translation>Yesterday at this hour: %1 (%2).</translation>
    </message>
    <message>
        <source>不快指数 %1 %2 %3</source>
        <translation>Discomfort index %1 %2 %3</translation>
    </message>
    <message>
        <source>%1の値。%2</source>
        <translation>The value at %1. %2</translation>
    </message>
    <message>
        <source>暑さ指数 %1 %2</source>
        <translation>Heat stress %1 %2</translation>
    </message>
    <message>
        <source>（予報）</source>
        <translation> (forecast)</translation>
    </message>
    <message>
        <source>本日</source>
        <translation>today</translation>
    </message>
    <message>
        <source>明日</source>
        <translation>tomorrow</translation>
    </message>
    <message>
        <source>不快指数表示システム（更新できませんでした）</source>
        <translation>Discomfort Index Monitor (could not refresh)</translation>
    </message>
    <message>
        <source>
見守り地点
</source>
        <translation>
Watched places
</translation>
    </message>
    <message>
        <source>見守り地点
</source>
        <translation>Watched places
</translation>
    </message>
    <message>
        <source>最も危険：%1 暑さ指数 %2
</source>
        <translation>Most dangerous: %1, heat stress %2
</translation>
    </message>
    <message>
        <source>%1時</source>
        <translation>%1:00</translation>
    </message>
    <message>
        <source>・</source>
        <translation> and </translation>
    </message>
    <message>
        <source>%1の%2</source>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>暑さ指数 %1&#x3000;%2</source>
        <translation>Heat stress %1, %2</translation>
    </message>
    <message>
        <source>%1%2 %3。%4</source>
        <translation>%1%2 %3. %4</translation>
    </message>
    <message>
        <source>。</source>
        <translation>. </translation>
    </message>
    <message>
        <source>%1 発表中。</source>
        <translation>In force %1. </translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>不快指数表示システム</source>
        <translation>Discomfort Index Monitor</translation>
    </message>
</context>
<context>
    <name>WatchModel</name>
    <message>
        <source>（更新できませんでした）</source>
        <translation> (could not refresh)</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>暑さの知らせ </source>
        <translation>Heat update: </translation>
    </message>
    <message>
        <source>・</source>
        <translation>, </translation>
    </message>
    <message>
        <source>ホーム：</source>
        <translation>Home: </translation>
    </message>
</context>
<context>
    <name>WbgtFiles</name>
    <message>
        <source>ほぼ安全</source>
        <translation>Almost safe</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>警戒</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>厳重警戒</source>
        <translation>Severe Warning</translation>
    </message>
    <message>
        <source>危険</source>
        <translation>Danger</translation>
    </message>
    <message>
        <source>熱中症の危険は小さいが、適宜水分・塩分を補給する。</source>
        <translation>Little danger of heat stroke, but take water and salt as needed.</translation>
    </message>
    <message>
        <source>激しい運動や重労働では危険がある。積極的に水分・塩分を補給する。</source>
        <translation>Danger in hard exercise or heavy work. Drink water and take salt often.</translation>
    </message>
    <message>
        <source>運動や激しい作業では定期的に十分な休息をとる。</source>
        <translation>Rest well at regular intervals during exercise or hard work.</translation>
    </message>
    <message>
        <source>外出時は炎天下を避け、室内では室温の上昇に注意する。激しい運動は中止する。</source>
        <translation>Outdoors avoid the blazing sun; indoors watch the room getting hotter. Stop hard exercise.</translation>
    </message>
    <message>
        <source>外出はなるべく避け、涼しい室内に移動する。運動は原則中止する。</source>
        <translation>Avoid going out as far as possible and move to a cool room. Stop exercise as a rule.</translation>
    </message>
    <message>
        <source>熱中症警戒アラート</source>
        <translation>Heat Stroke Alert</translation>
    </message>
    <message>
        <source>熱中症特別警戒アラート</source>
        <translation>Special Heat Stroke Alert</translation>
    </message>
</context>
<context>
    <name>WbgtSource</name>
    <message>
        <source>暑さ指数は4月下旬から10月下旬まで提供されます</source>
        <translation>The heat-stress index is published from late April to late October</translation>
    </message>
    <message>
        <source>この地点の暑さ指数は提供されていません</source>
        <translation>No heat-stress index is published for this point</translation>
    </message>
    <message>
        <source>実況推定値は%1 までしかないため表示していません</source>
        <translation>The estimates end at %1, so they are not shown</translation>
    </message>
    <message>
        <source>予報は%1 発表の古いものしかないため表示していません</source>
        <translation>The only forecast is an old one made at %1, so it is not shown</translation>
    </message>
</context>
<context>
    <name>WeekModel</name>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1（予報）%2</source>
        <translation>%1 %2, forecast</translation>
    </message>
    <message>
        <source>%1 ℃</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1（夜の途中まで）</source>
        <translation>%1 (night not over)</translation>
    </message>
    <message>
        <source>%1（欠測あり）</source>
        <translation>%1 (hours missing)</translation>
    </message>
    <message>
        <source>%1 熱帯夜</source>
        <translation>%1 tropical night</translation>
    </message>
    <message>
        <source>M/d（ddd）</source>
        <translation>ddd M/d</translation>
    </message>
    <message>
        <source>今日 %1</source>
        <translation>Today %1</translation>
    </message>
    <message>
        <source>明日 %1</source>
        <translation>Tomorrow %1</translation>
    </message>
    <message>
        <source>明後日 %1</source>
        <translation>Day after %1</translation>
    </message>
    <message>
        <source>%1。不快指数の最高 %2。暑さ指数の最高 %3。夜の最低気温 %4。</source>
        <translation>%1. Highest discomfort index %2. Highest heat-stress index %3. Lowest night temperature %4.</translation>
    </message>
    <message>
        <source>%1 の一週間の推移</source>
        <translation>The week at %1</translation>
    </message>
    <message>
        <source>過去の日を読み込んでいます</source>
        <translation>Reading the past days</translation>
    </message>
    <message>
        <source>過去の日はまだ読み込んでいません</source>
        <translation>The past days are not read yet</translation>
    </message>
    <message>
        <source>M/d</source>
        <translation>M/d</translation>
    </message>
    <message>
        <source>取得できなかった日：%1</source>
        <translation>Days that could not be had: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>WindowModel</name>
    <message>
        <source>出典：気象庁ホームページ</source>
        <translation>Source: Japan Meteorological Agency website</translation>
    </message>
    <message>
        <source>出典：環境省熱中症予防情報サイト</source>
        <translation>Source: Ministry of the Environment heat illness prevention site</translation>
    </message>
    <message>
        <source>観測なし</source>
        <translation>not observed</translation>
    </message>
    <message>
        <source>気温 %1℃&#x3000;湿度 %2%&#x3000;不快指数 %3（%4）</source>
        <translation>Temperature %1 °C, humidity %2%, discomfort index %3 (%4)</translation>
    </message>
    <message>
        <source>・</source>
        <translation>, </translation>
    </message>
    <message>
        <source>明日</source>
        <translation>tomorrow</translation>
    </message>
    <message>
        <source>明後日</source>
        <translation>the day after tomorrow</translation>
    </message>
    <message>
        <source>%1日後</source>
        <translation>in %1 days</translation>
    </message>
    <message>
        <source>&#x3000;%1時 %2</source>
        <translation>  %1:00 %2</translation>
    </message>
    <message>
        <source>予報（3時間ごと）
</source>
        <translation>Forecast (every three hours)
</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>暑さ指数 本日最高 %1 %2時</source>
        <translation>Heat stress: today&apos;s highest %1 at %2:00</translation>
    </message>
    <message>
        <source>明日最高 %1 %2時</source>
        <translation>tomorrow&apos;s highest %1 at %2:00</translation>
    </message>
    <message>
        <source>暑さ指数 </source>
        <translation>Heat stress </translation>
    </message>
    <message>
        <source>本日・明日</source>
        <translation>today and tomorrow</translation>
    </message>
    <message>
        <source>本日</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>%1（%2）%3</source>
        <translation>%1 (%2) %3</translation>
    </message>
    <message>
        <source>予報：%1 発表</source>
        <translation>Forecast made at %1</translation>
    </message>
    <message>
        <source>「予」の付いた値は予報です。</source>
        <translation>Values marked F are forecasts. </translation>
    </message>
    <message>
        <source>環境省熱中症予防情報サイトのデータを加工して作成</source>
        <translation>Made from data of the Ministry of the Environment heat illness prevention site</translation>
    </message>
    <message>
        <source>暑さ指数を一部読めませんでした</source>
        <translation>Part of the heat-stress index could not be read</translation>
    </message>
    <message>
        <source>環境省のファイルを読めませんでした。表示は読めた分のままです。
</source>
        <translation>The Ministry&apos;s files could not be read. What was read stays shown.
</translation>
    </message>
    <message>
        <source>設定ファイルを読めません</source>
        <translation>Cannot read the settings file</translation>
    </message>
    <message>
        <source>設定ファイルを読めないため、既定の設定で表示しています。ファイルは書き換えません。

</source>
        <translation>The settings file cannot be read, so the default settings are used. The file is not rewritten.

</translation>
    </message>
    <message>
        <source>設定の値を一部使えません</source>
        <translation>Some settings cannot be used</translation>
    </message>
    <message>
        <source>設定ファイルの次の値は書かれたとおりには使えません。

</source>
        <translation>These values of the settings file cannot be used as written.

</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>この地点の暑さ指数はありません</source>
        <translation>no heat-stress index for this point</translation>
    </message>
    <message>
        <source>前日のデータを取得できませんでした</source>
        <translation>Yesterday&apos;s data could not be read</translation>
    </message>
    <message>
        <source>前日のデータを取得できませんでした。本日の値は最新です。

</source>
        <translation>Yesterday&apos;s data could not be read. Today&apos;s values are up to date.

</translation>
    </message>
    <message>
        <source>前日のデータがありません</source>
        <translation>No data for yesterday</translation>
    </message>
    <message>
        <source>本日の一部のデータがありません</source>
        <translation>Part of today&apos;s data is missing</translation>
    </message>
    <message>
        <source>気象庁の観測データの一部がまだ公開されていないか、欠けています。

</source>
        <translation>Part of the Meteorological Agency&apos;s observations is not published yet or is missing.

</translation>
    </message>
    <message>
        <source>最終更新 </source>
        <translation>last refreshed </translation>
    </message>
    <message>
        <source>まだ一度も取得できていません</source>
        <translation>nothing read yet</translation>
    </message>
    <message>
        <source>&#x3000;接続を確かめて F5 で再試行</source>
        <translation>  check the connection and press F5 to try again</translation>
    </message>
    <message>
        <source>%1。表示は最終更新（%2）のままです。</source>
        <translation>%1. The window shows the last refresh (%2).</translation>
    </message>
    <message>
        <source>%1。接続先と通信を確かめてください。</source>
        <translation>%1. Check the address and the connection.</translation>
    </message>
    <message>
        <source>予</source>
        <translation>F</translation>
    </message>
    <message>
        <source>%1時
本日&#x3000;%2
前日&#x3000;%3</source>
        <translation>%1:00
Today: %2
Yesterday: %3</translation>
    </message>
    <message>
        <source>
暑さ指数（予報）%1&#x3000;%2 発表</source>
        <translation>
Heat stress (forecast) %1, made at %2</translation>
    </message>
    <message>
        <source>
暑さ指数 </source>
        <translation>
Heat stress </translation>
    </message>
    <message>
        <source>
前日の暑さ指数 </source>
        <translation>
Yesterday&apos;s heat stress </translation>
    </message>
    <message>
        <source>予報 </source>
        <translation>forecast </translation>
    </message>
    <message>
        <source>読み込み中</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>の暑さ指数と熱中症警戒アラートを読み込んでいます</source>
        <translation>: reading the heat-stress index and heat stroke alerts</translation>
    </message>
    <message>
        <source>暑さ指数 読み込み中</source>
        <translation>Heat stress loading</translation>
    </message>
    <message>
        <source>更新できませんでした</source>
        <translation>Could not refresh</translation>
    </message>
    <message>
        <source>&#x3000;最新 前日24時 %1</source>
        <translation>  latest: 24:00 yesterday %1</translation>
    </message>
    <message>
        <source> 不快指数</source>
        <translation> discomfort index</translation>
    </message>
    <message>
        <source>%1 %2時&#x3000;%3</source>
        <translation>%1 %2:00  %3</translation>
    </message>
    <message>
        <source>&#x3000;暑さ指数 </source>
        <translation>  heat stress </translation>
    </message>
    <message>
        <source>M/d H:mm</source>
        <translation>d MMM H:mm</translation>
    </message>
    <message>
        <source>yyyy/M/d</source>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <translation>%1   %2</translation>
    </message>
    <message>
        <source>%1 発表中（%2）%3</source>
        <translation>%1 in force (%2) %3</translation>
    </message>
    <message>
        <source>%1未満</source>
        <translation>below %1</translation>
    </message>
    <message>
        <source>%1以上</source>
        <translation>%1 and above</translation>
    </message>
    <message>
        <source>%1以上%2未満</source>
        <translation>%1 to below %2</translation>
    </message>
    <message>
        <source>%1：%2（%3 発表）</source>
        <translation>%1: %2 (issued %3)</translation>
    </message>
    <message>
        <source>・%1（%2）</source>
        <translation>, %1 (%2)</translation>
    </message>
    <message>
        <source>設定はプログラムのフォルダーに保存できません</source>
        <translation>Settings cannot be saved in the program&apos;s folder</translation>
    </message>
    <message>
        <source>プログラムのフォルダーに書き込めないため、%1 を写した %2 を読み、変更もそこに保存します。</source>
        <translation>The program&apos;s folder cannot be written, so the settings are read from %2, a copy of %1, and changes are saved there.</translation>
    </message>
    <message>
        <source>前日%1時</source>
        <translation>%1:00 yesterday</translation>
    </message>
    <message>
        <source>%1時</source>
        <translation>%1:00</translation>
    </message>
    <message>
        <source>暑さ指数 %1 %2（%3）</source>
        <translation>Heat stress %1 %2 (%3)</translation>
    </message>
    <message>
        <source>&#x3000;この機械の時計を確かめて F5 で再試行</source>
        <translation>  check this computer&apos;s clock and press F5 to try again</translation>
    </message>
    <message>
        <source>%1。</source>
        <translation>%1. </translation>
    </message>
    <message>
        <source>気象庁の最新時刻がこの機械の時計（%1）と合いません。時計と日付の設定を確かめてください。</source>
        <translation>The agency&apos;s latest time does not agree with this computer&apos;s clock (%1). Check the clock and the date settings.</translation>
    </message>
    <message>
        <source>yyyy/M/d H:mm</source>
        <translation>d MMM yyyy H:mm</translation>
    </message>
    <message>
        <source>%1現在</source>
        <translation>as of %1</translation>
    </message>
    <message>
        <source>%1 までのデータ（更新できません）</source>
        <translation>Data up to %1 (cannot update)</translation>
    </message>
    <message>
        <source>気象庁に接続できないため、以前に取得して保存してあった %1 までの観測値を表示しています。現在の値ではありません。

</source>
        <translation>The Japan Meteorological Agency cannot be reached: these are the observations up to %1, kept from an earlier download. They are not current.

</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>blank</translation>
    </message>
    <message>
        <source>%1</source>
        <comment>the ministry&apos;s advice, as published, in Japanese</comment>
        <translation>The ministry&apos;s advice, in Japanese: %1</translation>
    </message>
    <message>
        <source>M/d</source>
        <translation>d MMM</translation>
    </message>
</context>
</TS>
