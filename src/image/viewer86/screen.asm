; The screen: title bar, text area, status line, and the two output paths.

; SetCursor(dh = row, dl = column): through the BIOS, or in direct output only recorded.
; Keeps every register.
SetCursor:
        cmp byte [DirectVideo], 0
        jne SetCursorDirect
BiosSetCursor:
        push ax
        push bx
        mov ah, 02h
        xor bh, bh
        int 10h
        pop bx
        pop ax
        ret
SetCursorDirect:
        push ax
        mov al, 80
        mul dh
        add al, dl
        adc ah, 0
        shl ax, 1
        mov [VideoCell], ax
        pop ax
        ret

; WriteChar(al = character, bl = attribute) on the cell last placed. Keeps all but ax.
WriteChar:
        push cx
        cmp byte [DirectVideo], 0
        jne .direct
        push bx
        mov ah, 09h
        xor bh, bh
        mov cx, 1
        int 10h
        pop bx
        pop cx
        ret
.direct:
        push dx
        push di
        push es
        mov ah, bl
        xchg ax, cx
        mov dx, [CrtStatusPort]
.active:
        in al, dx                       ; wait for the display to be active...
        test al, 1
        jnz .active
        cli
.retrace:
        in al, dx                       ; ...then for a retrace to begin
        test al, 1
        jz .retrace
        mov es, [VideoSegment]
        mov di, [VideoCell]
        mov [es:di], cx
        sti
        pop es
        pop di
        pop dx
        pop cx
        ret

; Blanks rows 1-23 in CurrentAttribute, then redraws the title bar.
ClearTextArea:
        mov ax, 0700h
        call ScrollTextArea
DrawTitleBar:
        mov si, TitleField
        mov dh, 0
        call DrawBar
        jmp SetCursor                   ; the output position ends one past the last cell

UpdateStatusLine:
        mov ax, [TopLine]
        mov di, StatusTemplate + 70
        mov cx, 4
        call WriteDigits
        mov ax, [LeftOffset]
        mov di, StatusTemplate + 78
        mov cl, 3
        call WriteDigits
DrawStatusLine:
        mov dx, LastTextRow << 8
        call BiosSetCursor
        mov si, StatusTemplate
        mov dh, StatusRow
; Row dh from the 80 bytes at si, in 70h, cell by cell.
DrawBar:
        xor dl, dl
.cell:
        call SetCursor
        lodsb
        mov bl, BarAttribute
        call WriteChar
        inc dx
        cmp dl, 80
        jb .cell
        ret

; ax + 1 as cx decimal digits ending at di, units first; higher digits are dropped.
WriteDigits:
        inc ax
        mov bx, 10
.digit:
        xor dx, dx
        div bx
        add dl, '0'
        mov [di], dl
        dec di
        loop .digit
        ret

; ax = 0700h scrolls rows 1-23 down (al lines, 0 blanks them), 0601h scrolls them up one line.
ScrollTextArea:
        mov bh, [CurrentAttribute]
        mov cx, FirstTextRow << 8
        mov dx, LastTextRow << 8 | (Columns - 1)
        int 10h
        ret

DrawTextArea:
        mov ax, [TopLine]
        mov cx, 1
.line:
        mov dx, ax
        inc dx
        cmp dx, [LineTableCount]
        jae .done                       ; the end entry or beyond: the rest stays blank
        push ax
        push cx
        call DrawDocumentLine
        pop cx
        pop ax
        inc ax
        inc cx
        cmp cl, 24
        jb .line
.done:
        ret

; si := the start of line ax.
LineStart:
        mov si, ax
        shl si, 1
        add si, [LineTableOffset]
        mov si, [si]
        ret

; DrawDocumentLine(ax = line, cl = row): skips LeftOffset raw bytes, then renders the rest.
DrawDocumentLine:
        mov [DrawRow], cl
        call LineStart
        mov cx, [LeftOffset]
        cmp cx, 0
        jle LineRenderer
.skip:
        lodsb
        cmp al, 13
        je .blank
        cmp al, 10
        je .blank
        loop .skip
        jmp LineRenderer
.blank:
        ret

; Draws the text at si on DrawRow from column 0, handing every tilde to the inline codes.
LineRenderer:
        cmp byte [QuitRequest], 0
        jne .done
        xor dl, dl
.cell:
        mov dh, [DrawRow]
        call SetCursor
        lodsb
        cmp al, 13
        je .done
        cmp al, 10
        je .done
        cmp al, '~'
        jne .place
        push dx
        call InterpretInlineCode        ; CF set: no character, take the next byte
        pop dx
        jc .cell
.place:
        cmp byte [HiddenText], 0
        jne .next
        mov bl, [CurrentAttribute]
        call WriteChar
.next:
        inc dx
        cmp dl, 80
        jb .cell
.done:
        ret
