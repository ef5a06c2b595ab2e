; Automatic scrolling: one LineDown or LineUp at every multiple of the period in the BIOS tick
; count, until a key other than Ins, Del and Space stops it.

AutoScrollDown:
        mov al, 0
        jmp AutoScroll
AutoScrollUp:
        mov al, 1
AutoScroll:
        mov [ScrollDirection], al
        mov word [StepMask], StartStepMask
.keys:
        mov word [RestartPeriod], 0
        mov ah, 01h
        int 16h
        jz .wait
        cmp ah, ScanInsert
        je .faster
        cmp ah, ScanDelete
        je .slower
        cmp al, ' '
        jne .stop
        call RemoveKey
.pause:
        mov ah, 01h
        int 16h
        jz .pause
        cmp al, ' '
        jne .stop
        call RemoveKey
        jmp .wait
.faster:
        call RemoveKey
        sar word [StepMask], 1          ; halves the period; 1 tick stays 1
        jmp .keys
.slower:
        call RemoveKey
        cmp word [StepMask], LongestStepMask
        je .keys
        shl word [StepMask], 1
        jmp .keys
.stop:
        mov byte [AutoScrollRequest], 0
        jmp StatusUpdate
.wait:
        call ReadTicks
        mov bx, cx
        mov di, dx
.tick:
        call ReadTicks
        cmp cx, bx
        jne .step
        cmp dx, di
        je .tick
.step:
        cmp byte [ScrollDirection], 0
        jne .up
        call LineDown
        mov al, ScrollDownRequest
        jmp .served
.up:
        cmp word [TopLine], 0
        jle .handBack
        call LineUp
        mov al, ScrollUpRequest
; A line just drawn may have asked for the other direction or for the top: hand back with the
; request kept, and the main loop serves it. No request, or one for this direction (al), changes
; nothing.
.served:
        mov ah, [AutoScrollRequest]
        test ah, ah
        jz .keys
        cmp ah, al
        je .keys
.handBack:
        jmp StatusUpdate

; cx = the high word of the tick count, dx = its low word under the step mask.
ReadTicks:
        xor ah, ah
        int 1Ah
        and dx, [StepMask]
        ret

RemoveKey:
        xor ah, ah
        int 16h
        ret

StepMask:
        dw StartStepMask
