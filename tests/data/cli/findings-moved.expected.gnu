findings-moved.snr:11: [1] 城がない大名: D02  乙家
