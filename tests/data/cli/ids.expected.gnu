ids.snr:4: [3] 従属または臣従しているが、他の大名と不戦同盟関係にある大名: D01  甲家
ids.snr:6: [3] 従属または臣従しているが、他の大名と不戦同盟関係にある大名: D01  甲家
ids.snr:9: [undefined-id] どの行も定義していない ID: D03 大名ID
ids.snr:16: [undefined-id] どの行も定義していない ID: D09 大名ID
ids.snr:21: [undefined-id] どの行も定義していない ID: S55 城ID
ids.snr:25: [undefined-id] どの行も定義していない ID: S09 城ID
ids.snr:6: [duplicate-id] 前の行と同じ ID を定義している行: D01 甲家（4行目と同じ）
ids.snr:15: [duplicate-id] 前の行と同じ ID を定義している行: S02 二之城（14行目と同じ）
ids.snr:17: [duplicate-id] 前の行と同じ ID を定義している行: S02 二重の城（14行目と同じ）
